#pragma once
// Screen: the size of the drawing target in pixels and the canvas scaling derived from it.
// Canvases lay out in reference units: a landscape (or square) screen fits a 1920x1080
// reference, a portrait one a 1080x1920 reference, scaled uniformly, the canvas taking the
// whole screen (the shorter fit decides the scale, so the other side gets more reference
// units: 20:9 is 2400x1080, 4:3 is 1920x1440, 9:20 is 1080x2400). Main thread only.
#include <cstdint>

#include "platform/base/Math.h"

namespace platform {

class Screen {
 public:
  static constexpr float kReferenceWidth = 1920;
  static constexpr float kReferenceHeight = 1080;
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  // The target's width and height in pixels (1280x720 until a display says otherwise).
  static int Width();
  static int Height();
  // Taller than wide: the canvas fits the portrait reference.
  static bool IsPortrait();
  // Counts the changes of size, so that what lays out against the screen can tell that it
  // must lay out again.
  static std::uint64_t SizeVersion();
  // Set by the display backend when the target opens or is resized; sizes below 1 are
  // taken as 1.
  static void SetSize(int width, int height);

  // Pixels per reference unit.
  static float CanvasScale();
  // The canvas in reference units: the screen size divided by the scale.
  static Vec2 CanvasSize();
  // Converts a pixel position (origin top left, y down) to canvas units (origin lower
  // left, y up), and back.
  static Vec2 PixelToCanvas(Vec2 pixel);
  static Vec2 CanvasToPixel(Vec2 canvas);
};

}  // namespace platform
