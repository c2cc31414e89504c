#pragma once
// AdOverlay: the SDK's adverts on screen, built from the UI widgets on a canvas of its own
// in the persistent scene, sorted above everything the app draws:
//   Adverts                        the canvas (sort order kSortOrder)
//     Banner                       a strip of the banner's size at the top or the bottom
//       Label
//     FullScreen                   a full-screen backdrop that takes every click, so the
//       Card                       app below gets none while an advert covers it
//         Title, Subtitle
//       Countdown                  "Close in 5" / "Reward in 15"
//       Close                      the close button, shown once the countdown is over
//         Label
// The objects are made on first use and again if something destroyed them. Clicks reach
// the SDK through the callbacks; the overlay decides nothing itself.
#include <functional>

#include "platform/adsdk/AdTypes.h"
#include "platform/base/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
class Image;
class Text;
}  // namespace platform

namespace platform::adsdk {

class AdOverlay {
 public:
  static constexpr int kSortOrder = 32000;
  // Canvas units per point of banner size: the 1080-unit-high canvas of a landscape phone.
  static constexpr float kUnitsPerPoint = 2.5f;

  struct Callbacks {
    std::function<void()> bannerClicked;
    std::function<void()> advertClicked;
    std::function<void()> closeClicked;
  };

  // `engine` must outlive the overlay.
  AdOverlay(Engine& engine, Callbacks callbacks);
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  void ShowBanner(AdSize size, AdPosition position);
  void HideBanner();
  bool IsBannerShown() const;

  // Covers the screen with an advert of `unit` counting down from `seconds`.
  void ShowAdvert(AdUnit unit, int seconds);
  void SetCountdown(int secondsLeft);
  // The countdown is over: the close button shows (a rewarded video says it rewarded).
  void EndCountdown();
  void HideAdvert();
  bool IsAdvertShown() const;
  bool IsCloseButtonShown() const;

  // The banner's size in canvas units (a smart banner spans `canvasWidth`).
  static Vec2 BannerSizeOf(AdSize size, float canvasWidth);

 private:
  void Build();
  bool IsBuilt() const;

  Engine& engine_;
  Callbacks callbacks_;
  AdUnit advertUnit_ = AdUnit::Interstitial;
  Ref<Object> root_;
  Ref<Object> banner_;
  Ref<Text> bannerLabel_;
  Ref<Object> fullScreen_;
  Ref<Image> card_;
  Ref<Text> title_;
  Ref<Text> subtitle_;
  Ref<Object> countdownObject_;
  Ref<Text> countdown_;
  Ref<Object> close_;
};

}  // namespace platform::adsdk
