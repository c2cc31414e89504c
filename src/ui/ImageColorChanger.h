#pragma once
// ImageColorChanger: colours the Image on its own object; without one, ChangeColor throws
// ColorChangerError naming the object.
#include "platform/core/Component.h"
#include "ui/IColorChanger.h"

class ImageColorChanger : public platform::Component, public IColorChanger {
 public:
  void ChangeColor(platform::Color color) override;
};
