#pragma once
// BannerPosition: where a banner goes, in the app's own terms. The numbers are fixed (scene
// files store them); there is no 6.
#include <cstdint>

namespace Quennet::Ads {

enum class BannerPosition : std::int32_t {
  TopCenter = 0,
  TopLeft = 1,
  TopRight = 2,
  BottomCenter = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Undefined = 7,
};

}  // namespace Quennet::Ads
