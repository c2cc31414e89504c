#include "ui/PixelsPerUnitAdjuster.h"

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
  // The row lives on the canvas, which scales its reference to the screen: measured in
  // canvas units, the screen's width (its long side, a portrait canvas being a landscape
  // one turned) is the reference width, never less; what a screen wider than 16:9 has
  // beyond it is canvas to the sides, not a bigger row. Counting that too, a 21:9 row would
  // hold more stars and spill into a second row.
  const float r = platform::Screen::kReferenceWidth / _referenceWidth;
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
