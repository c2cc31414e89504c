/*
 * Maps the SDK's enums to log names and banner sizes. The switches have no default, so a compiler
 * can warn when a new enumerator is left out; the returns after them serve values outside the
 * enum, with "unknown" for names and 320x50 for sizes. The views point at string literals and stay
 * valid.
 */
#include "platform/adsdk/AdTypes.h"

namespace platform::adsdk {

std::string_view ToText(AdUnit unit) {
  switch (unit) {
    case AdUnit::Interstitial: return "interstitial";
    case AdUnit::Banner: return "banner";
    case AdUnit::RewardedVideo: return "rewardedVideo";
  }
  return "unknown";
}

std::string_view ToText(AdSize size) {
  switch (size) {
    case AdSize::Standard: return "standard";
    case AdSize::Large: return "large";
    case AdSize::Rectangle: return "rectangle";
    case AdSize::Smart: return "smart";
  }
  return "unknown";
}

std::string_view ToText(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
  }
  return "unknown";
}

AdSizePoints PointsOf(AdSize size) {
  switch (size) {
    case AdSize::Standard: return {320, 50};
    case AdSize::Large: return {320, 90};
    case AdSize::Rectangle: return {300, 250};
    case AdSize::Smart: return {0, 50};
  }
  return {320, 50};
}

}  // namespace platform::adsdk
