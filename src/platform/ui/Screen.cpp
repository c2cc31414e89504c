#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/core/TreeChanges.h"

namespace platform {
namespace {
int width = Screen::kDefaultWidth;
int height = Screen::kDefaultHeight;
std::uint64_t sizeVersion = 0;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }

void Screen::SetSize(int newWidth, int newHeight) {
  newWidth = std::max(1, newWidth);
  newHeight = std::max(1, newHeight);
  if (newWidth == width && newHeight == height) return;
  width = newWidth;
  height = newHeight;
  ++sizeVersion;
  TreeChanges::Mark();  // every rectangle on the canvas moves
}

bool Screen::IsPortrait() { return height > width; }

std::uint64_t Screen::SizeVersion() { return sizeVersion; }

float Screen::CanvasScale() {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (IsPortrait()) return std::min(w / kReferenceHeight, h / kReferenceWidth);
  return std::min(w / kReferenceWidth, h / kReferenceHeight);
}

Vec2 Screen::CanvasSize() {
  float scale = CanvasScale();
  return {static_cast<float>(width) / scale, static_cast<float>(height) / scale};
}

Vec2 Screen::PixelToCanvas(Vec2 pixel) {
  float scale = CanvasScale();
  return {pixel.x / scale, (static_cast<float>(height) - pixel.y) / scale};
}

Vec2 Screen::CanvasToPixel(Vec2 canvas) {
  float scale = CanvasScale();
  return {canvas.x * scale, static_cast<float>(height) - canvas.y * scale};
}

}  // namespace platform
