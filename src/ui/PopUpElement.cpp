/*
 * Plays the growth as a sequence whose last step brings the button back to life.
 */
#include "ui/PopUpElement.h"

#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/services/Sequence.h"

void PopUpElement::Start() {
  platform::Object& element = GetObject();
  if (auto* button = _button.TryGet())
    button->SetInteractable(false);
  else
    platform::log::Error("PopUpElement on " + element.Path() + " has no _button; the element grows without one");
  element.SetScale({0, 0, 0});
  platform::Sequence::Create(element)
      ->AppendScale(element, {1, 1, 1}, _animationDuration)
      .AppendCallback([button = _button] {
        // The button may be gone by the time the growth ends, so the captured reference is tried
        // again here.
        if (auto* live = button.TryGet()) live->SetInteractable(true);
      });
}
