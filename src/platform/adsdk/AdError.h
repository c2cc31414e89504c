#pragma once
// AdError: why a load or a show failed, as a code and a description.
#include <cstdint>
#include <string>

namespace platform::adsdk {

struct AdError {
  // The codes this SDK reports.
  static constexpr std::int32_t kNoFill = 1001;              // the network had no advert
  static constexpr std::int32_t kNotInitialised = 1002;      // initialisation failed
  static constexpr std::int32_t kUnitNotInitialised = 1003;  // the ad unit was not listed at Init
  static constexpr std::int32_t kNoAdvertReady = 1004;       // show without a loaded advert
  static constexpr std::int32_t kShowFailed = 1005;          // the advert could not be shown
  static constexpr std::int32_t kAdvertOnScreen = 1006;      // another advert covers the screen

  std::int32_t code = 0;
  std::string description;

  // "{code: 1001, description: No fill}"
  std::string ToString() const;
  friend bool operator==(const AdError&, const AdError&) = default;
};

}  // namespace platform::adsdk
