#pragma once
// IColorChanger: applies a colour (RGBA, each from 0 to 1) to the widget of its object.
#include "platform/base/Math.h"

class IColorChanger {
 public:
  virtual ~IColorChanger() = default;
  virtual void ChangeColor(platform::Color color) = 0;
};
