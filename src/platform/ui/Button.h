#pragma once
// Button: a clickable widget. A click on it (see EventSystem) raises its click event when
// it is interactable and active and enabled; a click on a non-interactable button ends
// there and raises nothing. Its target graphic (the Graphic on its own object unless
// authored) is tinted for the normal, hovered, pressed and disabled states, whenever one of
// them may have changed (the event system tells it of hover and press), never per frame.
// It shows the disabled tint while it is not interactable or while it is switched off.
//
// Derived buttons: `onClick()` is the event app code listens to. A derived class may hide
// it with an event of its own and listen to the widget's own click through
// `BaseClickEvent()` (or a qualified `Button::onClick()`); both name the same event.
// Derived classes that override Awake must call `Button::Awake()`.
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerClickHandler.h"

namespace platform {

struct ButtonColors {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};

  // Authored as "colors": {"normal": [r, g, b, a], "highlighted": ..., ...}.
  static void DescribeFields(FieldList<ButtonColors>& f) {
    f.Field("normal", &ButtonColors::normal)
        .Field("highlighted", &ButtonColors::highlighted)
        .Field("pressed", &ButtonColors::pressed)
        .Field("disabled", &ButtonColors::disabled);
  }
};

class Button : public Component, public IPointerClickHandler, public IPointerStateHandler {
 public:
  bool IsInteractable() const noexcept { return interactable_; }
  // Throws MissingObject once the button is destroyed.
  void SetInteractable(bool interactable);

  // The click event (see the header comment for derived buttons).
  Event<>& onClick() { return onClick_; }
  Event<>& BaseClickEvent() { return onClick_; }

  const ButtonColors& GetColors() const noexcept { return colors_; }
  void SetColors(const ButtonColors& colors);
  // The graphic that shows the tint, or null.
  Graphic* TargetGraphic() const;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerStateChanged() override;

  static void DescribeFields(FieldList<Button>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnActiveChanged() override;

 private:
  void ApplyTint();

  bool interactable_ = true;
  Event<> onClick_;
  ButtonColors colors_;
  Ref<Graphic> targetGraphic_;
};

}  // namespace platform
