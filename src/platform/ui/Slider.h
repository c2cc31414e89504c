#pragma once
// Slider: a value between a minimum and a maximum, optionally in whole numbers, set by
// code or by the pointer (a press on the slider's rectangle, or on its track, fill or
// handle, sets the value at the pointer; dragging moves it). The value is always clamped
// to the range and, in whole-number mode, rounded. onValueChanged is raised only on a real
// change, never for a value set to what it already was. The keyboard moves it by steps.
//
// Its look comes from child objects: the fill's anchors span from 0 to the value's
// fraction, the handle's anchors sit at that fraction (both along x, in their parents).
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/IPointerDragHandler.h"

namespace platform {

class Slider : public Component, public IPointerDragHandler {
 public:
  // Setters throw MissingObject once the slider is destroyed.
  float GetValue() const noexcept { return value_; }
  // Clamps, rounds in whole-number mode, and reports a real change to onValueChanged.
  void SetValue(float value);
  // The same without reporting.
  void SetValueWithoutNotify(float value);
  float GetMinValue() const noexcept { return minValue_; }
  float GetMaxValue() const noexcept { return maxValue_; }
  // A new range or mode clamps and rounds the value again, reporting a change it causes.
  void SetMinValue(float value);
  void SetMaxValue(float value);
  bool IsWholeNumbers() const noexcept { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  bool IsInteractable() const noexcept { return interactable_; }
  void SetInteractable(bool interactable);
  // The value as a fraction of the range (0 when the range is empty).
  float GetNormalizedValue() const noexcept;
  void SetNormalizedValue(float fraction);
  // Moves the value `steps` keyboard steps towards the maximum (negative: the minimum), a
  // step being 1 in whole-number mode, else a tenth of the range; reported as SetValue does.
  void Step(int steps);

  // The objects that show the value (either may be null).
  void SetFillRect(Object* fill);
  void SetHandleRect(Object* handle);

  Event<float>& onValueChanged() { return onValueChanged_; }

  bool OnPointerDown(PointerEventData& eventData) override;
  void OnPointerDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

  static void DescribeFields(FieldList<Slider>& f);

 protected:
  void Awake() override;

 private:
  float Constrain(float value) const noexcept;
  void Set(float value, bool notify);
  void SetFromPointer(Vec2 position);
  void UpdateVisuals();

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  bool interactable_ = true;
  Ref<Object> fillRect_;
  Ref<Object> handleRect_;
  Event<float> onValueChanged_;
};

}  // namespace platform
