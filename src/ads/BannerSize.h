#pragma once
// BannerSize: the banner sizes in the app's own terms. The numbers are fixed (scene files
// store them); there is no 0.
#include <cstdint>

namespace Quennet::Ads {

enum class BannerSize : std::int32_t {
  Banner = 1,
  AdaptiveBanner = 2,
  SmartBanner = 3,
  Leaderboard = 4,
  MediumRectangle = 5,
  AdaptiveFullWidth = 6,
  ThinBanner = 7,
};

}  // namespace Quennet::Ads
