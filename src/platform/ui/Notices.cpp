#include "platform/ui/Notices.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// Near-black card, white text (far above 4.5:1), in a light frame so that the card stands
// out from a dark screen as well as from a light one.
constexpr Color kFrame{0.86f, 0.87f, 0.9f, 1};
constexpr Color kCard{0.09f, 0.1f, 0.12f, 1};
constexpr Color kLabel{1, 1, 1, 1};
constexpr float kFrameWidth = 4;
constexpr Vec2 kCardSize{1240, 150};
constexpr float kMarginBottom = 60;
constexpr float kPadding = 36;

}  // namespace

Notices& Notices::Of(Engine& engine) {
  return engine.GetServices().GetOrAdd<Notices>([&engine] { return std::make_shared<Notices>(engine); });
}

void Notices::Show(std::string text) {
  if (!Engine::HasCurrent()) {
    log::Warning("A notice with no screen to show it: " + text);
    return;
  }
  Of(Engine::Current()).Push(std::move(text));
}

Notices::Notices(Engine& engine) : engine_(engine) {
  // The hook asks for a frame only when the notice on screen is due to go; the board lives
  // in the engine's services, which outlive its hooks, so it is never removed.
  engine_.AddHook(FramePhase::Late, [this] { Tick(); }, [this] { return Due(); });
}

void Notices::Push(std::string text) {
  if (text.empty()) return;
  if (showing_ && text == text_) return;
  if (std::find(waiting_.begin(), waiting_.end(), text) != waiting_.end()) return;
  waiting_.push_back(std::move(text));
  while (waiting_.size() > kMaxWaiting) waiting_.pop_front();
  if (!showing_) ShowNext();
}

bool Notices::Dismiss() {
  if (!showing_) return false;
  Hide();
  ShowNext();
  return true;
}

void Notices::ReserveBottom(float units) {
  reservedBottom_ = std::max(0.0f, units);
  if (card_.IsAlive()) Place();
}

void Notices::Build() {
  if (root_.IsAlive() && card_.IsAlive() && label_.IsAlive()) return;
  if (auto* old = root_.TryGet()) old->Destroy();
  Scene& scene = engine_.Scenes().PersistentScene();
  Object& root = Object::Create("Notices", scene);
  root.AddComponent<Canvas>().SetSortOrder(kSortOrder);
  root_ = root;

  Object& card = Object::Create("Notice", scene, &root);
  card.SetActive(false);
  card.AddComponent<Image>().SetColor(kFrame);
  Object& inner = Object::Create("Card", scene, &card);
  inner.SetRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .position = {0, 0},
                 .size = {-2 * kFrameWidth, -2 * kFrameWidth}, .scale = inner.Rect().scale});
  auto& innerImage = inner.AddComponent<Image>();
  innerImage.SetColor(kCard);
  innerImage.SetRaycastTarget(false);
  // The card is the only raycast target: a tap on it dismisses, the rest of the screen
  // keeps its taps.
  auto& button = card.AddComponent<Button>();
  ButtonColors plain;
  plain.highlighted = plain.pressed = plain.disabled = plain.normal;
  button.SetColors(plain);
  button.onClick().AddListener([this] { Dismiss(); });
  card_ = card;

  Object& labelObject = Object::Create("Label", scene, &card);
  labelObject.SetRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .position = {0, 0},
                       .size = {-2 * kPadding, -kPadding}, .scale = labelObject.Rect().scale});
  auto& label = labelObject.AddComponent<Text>();
  label.SetFontSize(46);
  label.SetMinFontSize(28);
  label.SetWrapping(true);
  label.SetFit(TextFit::Shrink);
  label.SetColor(kLabel);
  label.SetAlignment(TextAlignment::MiddleCenter);
  label_ = label;
  Place();
}

void Notices::Place() {
  card_->SetRect({.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0},
                  .position = {0, reservedBottom_ + kMarginBottom}, .size = kCardSize, .scale = card_->Rect().scale});
}

void Notices::ShowNext() {
  if (waiting_.empty()) return;
  text_ = std::move(waiting_.front());
  waiting_.pop_front();
  Build();
  label_->SetText(text_);
  card_->SetActive(true);
  showing_ = true;
  shownAt_ = engine_.Now();
}

void Notices::Hide() {
  showing_ = false;
  text_.clear();
  if (auto* card = card_.TryGet()) card->SetActive(false);
}

void Notices::Tick() {
  if (showing_ && engine_.Now() >= shownAt_ + kShowSeconds) Dismiss();
}

double Notices::Due() const { return showing_ ? shownAt_ + kShowSeconds : Clock::kNothingDue; }

}  // namespace platform
