/*
 * Builds and drives the widgets that act as adverts: a banner strip, and a full-screen card with a
 * countdown and a close button. ShowBanner and ShowAdvert call Build first, so they can use the
 * widgets unchecked, while the hiding, countdown and query methods cope with missing ones. A
 * full-screen advert goes through ShowAdvert, SetCountdown as time passes, EndCountdown and
 * HideAdvert. advertUnit_ remembers the unit last shown, which picks the wording.
 */
#include "platform/adsdk/AdOverlay.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Notices.h"
#include "platform/ui/Text.h"

namespace platform::adsdk {
namespace {

constexpr Color kBackdrop{0.04f, 0.05f, 0.09f, 0.96f};
constexpr Color kInterstitialCard{0.0f, 0.52f, 0.58f, 1};
constexpr Color kRewardedCard{0.42f, 0.24f, 0.68f, 1};
constexpr Color kBannerColor{0.98f, 0.76f, 0.18f, 1};
constexpr Color kDarkText{0.1f, 0.08f, 0.05f, 1};
constexpr Color kLightText{1, 1, 1, 1};
constexpr Color kCloseColor{0.93f, 0.93f, 0.96f, 1};

// Makes `object` fill its parent: with the anchors at opposite corners the size is relative to the
// parent's, so {0, 0} means just as large. The scale is carried over because the whole rect is
// replaced.
Object& Stretch(Object& object) {
  object.SetRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .position = {0, 0}, .size = {0, 0},
                  .scale = object.Rect().scale});
  return object;
}

// Places `object` with its pivot at `anchor` of the parent, offset by `offset`.
Object& Pin(Object& object, Vec2 anchor, Vec2 offset, Vec2 size) {
  // Using the anchor as the pivot too keeps corner objects inside the parent: {1, 1} with offset
  // {-40, -40} puts the top right corner 40 units in from the parent's.
  object.SetRect({.anchorMin = anchor, .anchorMax = anchor, .pivot = anchor, .position = offset, .size = size,
                  .scale = object.Rect().scale});
  return object;
}

Text& AddLabel(Object& object, std::string text, int fontSize, Color color) {
  auto& label = object.AddComponent<Text>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetAlignment(TextAlignment::MiddleCenter);
  return label;
}

std::string BannerText(AdSize size) {
  // A width of 0 marks the smart banner: its dimensions read "full width x 50", a standard one's
  // "320x50".
  auto points = PointsOf(size);
  std::string dimensions = points.width > 0 ? std::to_string(points.width) + "x" + std::to_string(points.height)
                                            : "full width x " + std::to_string(points.height);
  return "Advert \xC2\xB7 " + std::string(ToText(size)) + " banner " + dimensions;
}

}  // namespace

AdOverlay::AdOverlay(Engine& engine, Callbacks callbacks) : engine_(engine), callbacks_(std::move(callbacks)) {}

Vec2 AdOverlay::BannerSizeOf(AdSize size, float canvasWidth) {
  auto points = PointsOf(size);
  // A standard banner of 320x50 points becomes 800 by 125 units; only a width of 0 takes
  // `canvasWidth`.
  float width = points.width > 0 ? static_cast<float>(points.width) * kUnitsPerPoint : canvasWidth;
  return {width, static_cast<float>(points.height) * kUnitsPerPoint};
}

// One dead widget is enough to make Build start over. countdownObject_ needs no check of its own,
// since countdown_ is a component on it.
bool AdOverlay::IsBuilt() const {
  return root_.IsAlive() && banner_.IsAlive() && bannerLabel_.IsAlive() && fullScreen_.IsAlive() &&
         card_.IsAlive() && title_.IsAlive() && subtitle_.IsAlive() && countdown_.IsAlive() && close_.IsAlive();
}

void AdOverlay::Build() {
  if (IsBuilt()) return;
  // A damaged tree is not repaired: what is left of it goes with its root, and a whole new one is
  // made.
  if (auto* old = root_.TryGet()) old->Destroy();

  Scene& scene = engine_.Scenes().PersistentScene();
  Object& root = Object::Create("Adverts", scene);
  root.AddComponent<Canvas>().SetSortOrder(kSortOrder);
  root_ = root;

  Object& banner = Object::Create("Banner", scene, &root);
  // Starts hidden, so building the tree for a full-screen advert does not put an empty strip on
  // screen.
  banner.SetActive(false);
  banner.AddComponent<Image>().SetColor(kBannerColor);
  // The listeners capture `this`, so these objects must take no clicks once the overlay is gone.
  banner.AddComponent<Button>().onClick().AddListener([this] {
    if (callbacks_.bannerClicked) callbacks_.bannerClicked();
  });
  Object& bannerLabel = Stretch(Object::Create("Label", scene, &banner));
  bannerLabel_ = AddLabel(bannerLabel, "", 36, kDarkText);
  banner_ = banner;

  Object& full = Stretch(Object::Create("FullScreen", scene, &root));
  full.SetActive(false);
  // The backdrop is a raycast target: every click on the covered app ends here.
  full.AddComponent<Image>().SetColor(kBackdrop);
  fullScreen_ = full;

  Object& card = Pin(Object::Create("Card", scene, &full), {0.5f, 0.5f}, {0, 0}, {1100, 620});
  card_ = card.AddComponent<Image>();
  card.AddComponent<Button>().onClick().AddListener([this] {
    if (callbacks_.advertClicked) callbacks_.advertClicked();
  });
  Object& title = Pin(Object::Create("Title", scene, &card), {0.5f, 0.5f}, {0, 80}, {1000, 140});
  title_ = AddLabel(title, "", 80, kLightText);
  Object& subtitle = Pin(Object::Create("Subtitle", scene, &card), {0.5f, 0.5f}, {0, -90}, {1000, 100});
  subtitle_ = AddLabel(subtitle, "", 40, kLightText);

  Object& countdown = Pin(Object::Create("Countdown", scene, &full), {1, 1}, {-40, -40}, {520, 100});
  countdown_ = AddLabel(countdown, "", 44, kLightText);
  countdown_->SetAlignment(TextAlignment::MiddleRight);
  countdownObject_ = countdown;

  // Sits in the same corner as the countdown; ShowAdvert and EndCountdown keep just one of the two
  // active.
  Object& close = Pin(Object::Create("Close", scene, &full), {1, 1}, {-40, -40}, {240, 100});
  close.SetActive(false);
  close.AddComponent<Image>().SetColor(kCloseColor);
  close.AddComponent<Button>().onClick().AddListener([this] {
    if (callbacks_.closeClicked) callbacks_.closeClicked();
  });
  Object& closeLabel = Stretch(Object::Create("Label", scene, &close));
  AddLabel(closeLabel, "Close \xE2\x9C\x95", 44, kDarkText);
  close_ = close;
}

void AdOverlay::ShowBanner(AdSize size, AdPosition position) {
  Build();
  Object& banner = *banner_;
  const bool top = position == AdPosition::Top;
  // Also undoes the stretched anchors that an earlier smart banner left behind. The size follows
  // below.
  Pin(banner, {0.5f, top ? 1.0f : 0.0f}, {0, 0}, {0, 0});
  Vec2 extent = BannerSizeOf(size, 0);
  // Only the x anchors are spread; y stays at the edge Pin chose. Between spread anchors a width
  // of 0 means the full canvas width, which is why BannerSizeOf could be given 0 above.
  if (size == AdSize::Smart) {
    // Stretched across the canvas, whatever its width.
    banner.SetAnchors({0, banner.Rect().anchorMin.y}, {1, banner.Rect().anchorMax.y});
    extent.x = 0;
  }
  banner.SetSize(extent);
  bannerLabel_->SetText(BannerText(size));
  banner.SetActive(true);
  // A notice never covers the banner: at the bottom it sits above the strip.
  Notices::Of(engine_).ReserveBottom(top ? 0 : extent.y);
}

// May run before anything was built, as when the SDK refreshes with no banner loaded, so both
// lookups accept a missing object.
void AdOverlay::HideBanner() {
  if (auto* banner = banner_.TryGet()) banner->SetActive(false);
  if (auto* notices = engine_.GetServices().Find<Notices>()) notices->ReserveBottom(0);
}

bool AdOverlay::IsBannerShown() const {
  auto* banner = banner_.TryGet();
  return banner && banner->ActiveInHierarchy();
}

void AdOverlay::ShowAdvert(AdUnit unit, int seconds) {
  Build();
  // Set before SetCountdown, which reads it to choose between "Reward in" and "Close in".
  advertUnit_ = unit;
  const bool rewarded = unit == AdUnit::RewardedVideo;
  card_->SetColor(rewarded ? kRewardedCard : kInterstitialCard);
  title_->SetText(rewarded ? "Rewarded video" : "Interstitial advert");
  subtitle_->SetText(rewarded ? "Watch to the end to earn the reward" : "A simulated advert from the test network");
  // The previous advert's EndCountdown left the close button showing and the countdown hidden, so
  // both are reset here.
  close_->SetActive(false);
  countdownObject_->SetActive(true);
  SetCountdown(seconds);
  fullScreen_->SetActive(true);
}

void AdOverlay::SetCountdown(int secondsLeft) {
  if (auto* label = countdown_.TryGet())
    label->SetText(std::string(advertUnit_ == AdUnit::RewardedVideo ? "Reward in " : "Close in ") +
                   std::to_string(secondsLeft));
}

void AdOverlay::EndCountdown() {
  // The widgets are used unchecked below. If one was destroyed, nothing is rebuilt here and the
  // swap is skipped.
  if (!IsBuilt()) return;
  countdownObject_->SetActive(false);
  if (advertUnit_ == AdUnit::RewardedVideo) subtitle_->SetText("Reward earned");
  close_->SetActive(true);
}

void AdOverlay::HideAdvert() {
  // The card, the countdown and the close button are children of the backdrop and disappear with
  // it.
  if (auto* full = fullScreen_.TryGet()) full->SetActive(false);
}

bool AdOverlay::IsAdvertShown() const {
  auto* full = fullScreen_.TryGet();
  return full && full->ActiveInHierarchy();
}

bool AdOverlay::IsCloseButtonShown() const {
  auto* close = close_.TryGet();
  return close && close->ActiveInHierarchy();
}

}  // namespace platform::adsdk
