#pragma once
// TextColorChanger: colours the Text label on its own object; without one, ChangeColor
// throws ColorChangerError naming the object.
#include "platform/core/Component.h"
#include "ui/IColorChanger.h"

class TextColorChanger : public platform::Component, public IColorChanger {
 public:
  void ChangeColor(platform::Color color) override;
};
