/*
 * Holds one pixel size per engine context and derives the canvas scale and both conversions from
 * it on each call. SetSize changes the size, raises the version that ScreenLayout compares, and
 * marks the tree as changed.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/base/EngineContext.h"
#include "platform/core/TreeChanges.h"

namespace platform {
namespace {
// The engine's window size; a nested engine starts from the enclosing one's.
struct Size {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  std::uint64_t version = 0;
};
Size& Current() { return EngineContext::OfThisThread().State<Size>(); }
}  // namespace

int Screen::Width() { return Current().width; }
int Screen::Height() { return Current().height; }

void Screen::SetSize(int newWidth, int newHeight) {
  // At least 1 pixel a side keeps CanvasScale above zero, which the divisions in CanvasSize and
  // PixelToCanvas rely on.
  newWidth = std::max(1, newWidth);
  newHeight = std::max(1, newHeight);
  Size& size = Current();
  // An unchanged size must not raise the version, or ScreenLayout::Follow would lay everything out
  // again for nothing.
  if (newWidth == size.width && newHeight == size.height) return;
  size.width = newWidth;
  size.height = newHeight;
  ++size.version;
  TreeChanges::Mark();  // every rectangle on the canvas moves
}

bool Screen::IsPortrait() {
  const Size& size = Current();
  return size.height > size.width;
}

std::uint64_t Screen::SizeVersion() { return Current().version; }

float Screen::CanvasScale() {
  const Size& size = Current();
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  if (IsPortrait()) return std::min(w / kReferenceHeight, h / kReferenceWidth);
  return std::min(w / kReferenceWidth, h / kReferenceHeight);
}
Vec2 Screen::CanvasSize() {
  float scale = CanvasScale();
  const Size& size = Current();
  return {static_cast<float>(size.width) / scale, static_cast<float>(size.height) / scale};
}

Vec2 Screen::PixelToCanvas(Vec2 pixel) {
  float scale = CanvasScale();
  // At 1280x720 the scale is 2/3, so the top left pixel (0, 0) becomes canvas (0, 1080).
  return {pixel.x / scale, (static_cast<float>(Current().height) - pixel.y) / scale};
}

Vec2 Screen::CanvasToPixel(Vec2 canvas) {
  float scale = CanvasScale();
  return {canvas.x * scale, static_cast<float>(Current().height) - canvas.y * scale};
}

}  // namespace platform
