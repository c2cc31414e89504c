#pragma once
// NetworkSettings: how the simulated ad network behaves. Read from a JSON file (every key
// optional, unknown keys refused):
//   {"initDelaySeconds": 1, "loadLatencySeconds": 0.5,
//    "fill": {"interstitial": 1, "rewardedVideo": 1, "banner": 1},
//    "showFailure": 0, "interstitialSeconds": 5, "rewardedSeconds": 15,
//    "failedLoadDelaySeconds": 1, "failedLoadDelayCapSeconds": 240, "seed": 1}
// Fill and show failure are probabilities from 0 to 1; times are seconds from 0 to 86400
// (a day: an advert's countdown beyond that is a mistake, not a setting). The file is a
// regular file of at most 1 MB.
#include <cstddef>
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
  // After a failed load of a format the next load of it is answered this much later,
  // doubling with each further failure up to the cap, as a real network paces a client
  // it has nothing for; a fill resets it.
  double failedLoadDelaySeconds = 1.0;
  double failedLoadDelayCapSeconds = 240.0;
  std::uint32_t seed = 1;

  static constexpr double kMaxSeconds = 86400;
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  double FillOf(AdUnit unit) const;

  // Throws SettingsError naming `file` (unreadable, not JSON, or a bad key).
  static NetworkSettings FromFile(const std::filesystem::path& file);
  // The same for text already read; `source` names it in messages.
  static NetworkSettings FromText(const std::string& text, const std::string& source);
};

}  // namespace platform::adsdk
