#pragma once
// NetworkSettings: how the simulated ad network behaves. Read from a JSON file (every key
// optional, unknown keys refused):
//   {"initDelaySeconds": 1, "loadLatencySeconds": 0.5,
//    "fill": {"interstitial": 1, "rewardedVideo": 1, "banner": 1},
//    "showFailure": 0, "interstitialSeconds": 5, "rewardedSeconds": 15, "seed": 1}
// Fill and show failure are probabilities from 0 to 1; times are seconds, 0 or more.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/adsdk/AdTypes.h"

namespace platform::adsdk {

// A settings file that cannot be used; the message names the file and the key.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NetworkSettings {
  double initDelaySeconds = 1.0;
  double loadLatencySeconds = 0.5;
  double interstitialFill = 1.0;
  double rewardedFill = 1.0;
  double bannerFill = 1.0;
  double showFailure = 0.0;
  // How long an advert counts down before its close button shows (and, for a rewarded
  // video, before it reports the reward).
  double interstitialSeconds = 5.0;
  double rewardedSeconds = 15.0;
  std::uint32_t seed = 1;

  double FillOf(AdUnit unit) const;

  // Throws SettingsError naming `file` (unreadable, not JSON, or a bad key).
  static NetworkSettings FromFile(const std::filesystem::path& file);
  // The same for text already read; `source` names it in messages.
  static NetworkSettings FromText(const std::string& text, const std::string& source);
};

}  // namespace platform::adsdk
