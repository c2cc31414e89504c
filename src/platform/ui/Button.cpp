#include "platform/ui/Button.h"

#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

void Button::SetInteractable(bool interactable) {
  CheckAlive();
  if (interactable == interactable_) return;
  interactable_ = interactable;
  ApplyTint();
}

void Button::SetColors(const ButtonColors& colors) {
  CheckAlive();
  colors_ = colors;
  ApplyTint();
}

Graphic* Button::TargetGraphic() const {
  if (targetGraphic_.IsAssigned()) return targetGraphic_.TryGet();
  if (IsDestroyed()) return nullptr;
  return GetComponent<Graphic>();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  // The button is the click's receiver even when it cannot be pressed now.
  eventData.Use();
  if (!interactable_) return;
  onClick_.Invoke();
}

void Button::Awake() { ApplyTint(); }
void Button::Start() { ApplyTint(); }
void Button::OnPointerStateChanged() { ApplyTint(); }
void Button::OnActiveChanged() { ApplyTint(); }

void Button::ApplyTint() {
  Graphic* graphic = TargetGraphic();
  if (!graphic) return;
  Color tint = colors_.normal;
  // A button that cannot be pressed looks it, whichever way it is dead: not interactable,
  // or its component switched off.
  if (!interactable_ || !Enabled()) {
    tint = colors_.disabled;
  } else if (auto* events = EventSystem::Current(); events && IsActiveAndEnabled()) {
    const Object& self = GetObject();
    if (events->IsPressed(self))
      tint = colors_.pressed;
    else if (events->IsHovered(self))
      tint = colors_.highlighted;
  }
  graphic->SetTint(tint);
}

void Button::DescribeFields(FieldList<Button>& f) {
  f.Field("interactable", &Button::interactable_)
      .Field("targetGraphic", &Button::targetGraphic_)
      .Field("colors", &Button::colors_)
      .Field("onClick", &Button::onClick_);
}

}  // namespace platform
