#include "ui/PixelsPerUnitAdjuster.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace {
// The shortest text that reads back as the same float ("0.55", not "0.550000012").
std::string FloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

void PixelsPerUnitAdjuster::Awake() {
  _image = GetComponent<platform::Image>();
  const std::string where = "PixelsPerUnitAdjuster on " + GetObject().Path();
  if (!_image) {
    platform::log::Error(where + " has no Image to adjust");
    return;
  }
  if (!_image->GetSprite()) {
    platform::log::Error(where + ": the Image has no sprite, so its width is unknown; the multiplier stays as it was");
    return;
  }
  const float w = _image->GetSprite()->Bounds().size.x;
  // A portrait canvas is a landscape one turned: its long side stands for the width, so
  // the row comes out as on the same screen held sideways.
  const platform::Vec2 canvas = platform::Screen::CanvasSize();
  const float r = std::max(canvas.x, canvas.y) / _referenceWidth;
  const float m = (r * _referenceppu) / (w / static_cast<float>(_starsAmount));
  if (!(w > 0) || !std::isfinite(m) || !(m > 0)) {
    platform::log::Error(where + ": no usable multiplier (sprite width " + FloatText(w) + ", " +
                         std::to_string(_starsAmount) + " stars, reference width " + FloatText(_referenceWidth) +
                         ", reference multiplier " + FloatText(_referenceppu) + " give " + FloatText(m) +
                         "); the multiplier stays as it was");
    return;
  }
  platform::log::Info(FloatText(m));
  platform::log::Info(FloatText(r));
  _image->SetPixelsPerUnitMultiplier(m);
}
