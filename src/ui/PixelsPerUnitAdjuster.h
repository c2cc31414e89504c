#pragma once
// PixelsPerUnitAdjuster: when created, sets the pixels-per-unit multiplier of the tiled
// Image on its object so that _starsAmount tiles span it at any screen width:
//   r = screen width / _referenceWidth,  m = (r * _referenceppu) / (w / _starsAmount)
// in 32-bit floats, w the sprite's width in world units; logs m, then r (info).
// NOTE: the screen width is taken in canvas units (the canvas scales its reference to the
// screen), and no wider than the reference (1920): a screen wider than 16:9 only adds canvas
// to the sides. So one set of numbers gives the same row on every screen; in raw pixels, or
// in the whole width of a wide canvas, the row would hold more stars the wider the screen,
// and spill into a second row. On a portrait canvas the long side stands for the width. A missing
// Image or sprite, or numbers that give no finite positive m (a sprite of zero width), are
// logged as errors and the multiplier is left as it was.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace platform {
class Image;
}

class PixelsPerUnitAdjuster : public platform::Component {
 public:
  static void DescribeFields(platform::FieldList<PixelsPerUnitAdjuster>& f) {
    f.Field("_starsAmount", &PixelsPerUnitAdjuster::_starsAmount)
        .Field("_referenceWidth", &PixelsPerUnitAdjuster::_referenceWidth)
        .Field("_referenceppu", &PixelsPerUnitAdjuster::_referenceppu);
  }

 protected:
  void Awake() override;

 private:
  platform::Image* _image = nullptr;
  std::int32_t _starsAmount = 5;
  float _referenceWidth = 2560;
  float _referenceppu = 0.55f;
};
