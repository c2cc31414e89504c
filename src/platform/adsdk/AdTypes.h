#pragma once
// The mediation SDK's own vocabulary: the ad units it is initialised with, and the banner
// sizes and positions it offers. Banners go at the top or the bottom of the screen only.
#include <string_view>

namespace platform::adsdk {

enum class AdUnit { Interstitial, Banner, RewardedVideo };

enum class AdSize { Standard, Large, Rectangle, Smart };

enum class AdPosition { Top, Bottom };

// Lowercase names for logs and call records: "interstitial", "banner", "rewardedVideo";
// "standard", "large", "rectangle", "smart"; "top", "bottom".
std::string_view ToText(AdUnit unit);
std::string_view ToText(AdSize size);
std::string_view ToText(AdPosition position);

// A banner's size in density-independent points: standard 320x50, large 320x90,
// rectangle 300x250; a smart banner is as wide as the screen (width 0 here) and 50 high.
struct AdSizePoints {
  int width;
  int height;
};
AdSizePoints PointsOf(AdSize size);

}  // namespace platform::adsdk
