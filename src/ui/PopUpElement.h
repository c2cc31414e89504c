#pragma once
// PopUpElement: when it starts, its element grows from scale 0 to 1 over _animationDuration
// seconds (the tween facility's default ease) while _button stays dead; the button comes
// alive when the growth ends. A missing _button is logged and the element still grows.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"

class PopUpElement : public platform::Component {
 public:
  static void DescribeFields(platform::FieldList<PopUpElement>& f) {
    f.Field("_animationDuration", &PopUpElement::_animationDuration).Field("_button", &PopUpElement::_button);
  }

 protected:
  void Start() override;

 private:
  float _animationDuration = 2.5f;
  platform::Ref<platform::Button> _button;
};
