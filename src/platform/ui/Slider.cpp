/*
 * Turns pointer positions, keyboard steps and setter calls into one constrained value and shows it
 * through the anchors of a fill and a handle. Once awake, the value changes through Set, which
 * constrains it, drops non-changes, updates the visuals and then notifies. A maximum below the
 * minimum is allowed and makes the range run backwards.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

float Slider::Constrain(float value) const noexcept {
  float low = std::min(minValue_, maxValue_);
  float high = std::max(minValue_, maxValue_);
  value = std::clamp(value, low, high);
  // Rounding can leave a range with fractional ends, hence the second clamp: in 0 to 2.5, the
  // value 2.5 rounds to 3 and comes back to 2.5.
  if (wholeNumbers_) value = std::clamp(std::round(value), low, high);
  return value;
}

void Slider::Set(float value, bool notify) {
  // NaN is unequal even to itself, so the comparison below would take it for a change every time.
  if (std::isnan(value)) return;
  value = Constrain(value);
  if (value == value_) return;
  value_ = value;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float value) {
  CheckAlive();
  Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  CheckAlive();
  Set(value, false);
}

void Slider::SetMinValue(float value) {
  CheckAlive();
  minValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  CheckAlive();
  maxValue_ = value;
  Set(value_, true);
  // Set updates the visuals only when the value changes, but the fraction depends on the range
  // too: 5 in 0 to 10 goes from 0.5 to 0.25 when the maximum becomes 20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  CheckAlive();
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetInteractable(bool interactable) {
  CheckAlive();
  interactable_ = interactable;
}

void Slider::SetFillRect(Object* fill) {
  CheckAlive();
  fillRect_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(Object* handle) {
  CheckAlive();
  handleRect_ = handle;
  UpdateVisuals();
}

float Slider::GetNormalizedValue() const noexcept {
  float span = maxValue_ - minValue_;
  if (span == 0) return 0;
  // In a backwards range both differences are negative, so the fraction still runs from 0 to 1: 8
  // in 10 to 0 gives -2 / -10 = 0.2.
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  CheckAlive();
  Set(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f), true);
}

void Slider::Step(int steps) {
  CheckAlive();
  // Towards the maximum also when the range runs backwards, as the fill does.
  const float toMax = maxValue_ < minValue_ ? -1.0f : 1.0f;
  const float step = wholeNumbers_ ? toMax : (maxValue_ - minValue_) / 10;
  Set(value_ + static_cast<float>(steps) * step, true);
}

bool Slider::OnPointerDown(PointerEventData& eventData) {
  if (!interactable_) return false;
  SetFromPointer(eventData.Position());
  return true;
}

void Slider::OnPointerDrag(PointerEventData& eventData) {
  if (interactable_) SetFromPointer(eventData.Position());
}

void Slider::OnPointerUp(PointerEventData&) {}

void Slider::SetFromPointer(Vec2 position) {
  Rect rect = Layout::ScreenRect(GetObject());
  if (rect.width <= 0) return;
  // With the rectangle at x 100 and 200 wide, a pointer at x 150 gives 0.25: 2.5 in a range of 0
  // to 10, or 3 in whole numbers.
  Set(minValue_ + (maxValue_ - minValue_) * std::clamp((position.x - rect.x) / rect.width, 0.0f, 1.0f), true);
}

void Slider::Awake() {
  // An authored value obeys the authored range without reporting.
  value_ = std::isnan(value_) ? minValue_ : Constrain(value_);
  // Called directly because Set would skip it for an authored value already in range, leaving the
  // anchors as authored.
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float fraction = GetNormalizedValue();
  if (Object* fill = fillRect_.TryGet())
    fill->SetAnchors({0, fill->Rect().anchorMin.y}, {fraction, fill->Rect().anchorMax.y});
  if (Object* handle = handleRect_.TryGet())
    handle->SetAnchors({fraction, handle->Rect().anchorMin.y}, {fraction, handle->Rect().anchorMax.y});
}

void Slider::DescribeFields(FieldList<Slider>& f) {
  f.Field("minValue", &Slider::minValue_)
      .Field("maxValue", &Slider::maxValue_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Field("value", &Slider::value_)
      .Field("interactable", &Slider::interactable_)
      .Field("fillRect", &Slider::fillRect_)
      .Field("handleRect", &Slider::handleRect_);
}

}  // namespace platform
