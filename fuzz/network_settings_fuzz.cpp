// The ads settings: any text is either settings within their ranges or a SettingsError.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/adsdk/NetworkSettings.h"

using platform::adsdk::NetworkSettings;
using platform::adsdk::SettingsError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    NetworkSettings settings = NetworkSettings::FromText(fuzzsupport::Text(data, size), "fuzz.json");
    // Both range tests are written as a negated "inside" check because a NaN fails every
    // comparison: it would slip past "below 0 or above the maximum", but it traps here.
    for (double seconds : {settings.initDelaySeconds, settings.loadLatencySeconds, settings.interstitialSeconds,
                           settings.rewardedSeconds, settings.failedLoadDelaySeconds, settings.failedLoadDelayCapSeconds})
      if (!(seconds >= 0 && seconds <= NetworkSettings::kMaxSeconds)) __builtin_trap();
    // These four are probabilities with both ends allowed: 0 and 1 pass, 1.01 traps.
    for (double p : {settings.interstitialFill, settings.rewardedFill, settings.bannerFill, settings.showFailure})
      if (!(p >= 0 && p <= 1)) __builtin_trap();
  } catch (const SettingsError&) {
  }
  // Settings within range and a SettingsError both end here as a normal run.
  return 0;
}
