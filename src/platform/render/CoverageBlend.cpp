#include "platform/render/CoverageBlend.h"

#include <algorithm>
#include <cstddef>

namespace platform::render {

namespace {

// Calls `blend(pixel, covered)` for every pixel of `target` (4 bytes) under a non-zero
// coverage byte, inside `clip` and the surface.
template <class Blend>
void EachCovered(SDL_Surface& target, const SDL_Rect& clip, int x, int y, const Coverage& coverage, Blend blend) {
  const int left = std::max({x, clip.x, 0});
  const int top = std::max({y, clip.y, 0});
  const int right = std::min({x + coverage.width, clip.x + clip.w, target.w});
  const int bottom = std::min({y + coverage.height, clip.y + clip.h, target.h});
  auto* pixels = static_cast<std::uint8_t*>(target.pixels);
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* source = coverage.alpha + static_cast<std::ptrdiff_t>(row - y) * coverage.width;
    std::uint8_t* out = pixels + static_cast<std::ptrdiff_t>(row) * target.pitch;
    for (int column = left; column < right; ++column)
      if (const std::uint8_t covered = source[column - x]) blend(out + column * 4, covered);
  }
}

}  // namespace

void BlendCoverage(SDL_Surface& target, const SDL_Rect& clip, int x, int y, const Coverage& coverage, SDL_Color color) {
  if (color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255) {
    // Nothing to modulate: SDL then takes its plain alpha blitter, which rounds otherwise.
    EachCovered(target, clip, x, y, coverage, [](std::uint8_t* pixel, int alpha) {
      for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<std::uint8_t>(alpha == 255 ? 255 : (((255 - pixel[c]) * alpha) >> 8) + pixel[c]);
      pixel[3] = static_cast<std::uint8_t>(alpha + ((pixel[3] * (255 - alpha)) >> 8));
    });
    return;
  }
  // The blitter's arithmetic: the source alpha modulated, the colour premultiplied by it,
  // then source plus the destination scaled by what the source leaves, each divided by 255
  // and truncated. Per channel that depends only on the alpha and the destination value,
  // so the premultiplied colour is looked up by alpha.
  std::uint8_t colour[256][3];
  std::uint8_t modulated[256];
  for (int a = 0; a < 256; ++a) {
    const int alpha = color.a == 255 ? a : a * color.a / 255;
    modulated[a] = static_cast<std::uint8_t>(alpha);
    const int channel[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
      colour[a][c] = static_cast<std::uint8_t>(alpha < 255 ? channel[c] * alpha / 255 : channel[c]);
  }
  EachCovered(target, clip, x, y, coverage, [&](std::uint8_t* pixel, std::uint8_t covered) {
    const int alpha = modulated[covered];
    const int rest = 255 - alpha;
    const std::uint8_t* tint = colour[covered];
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(tint[c] + rest * pixel[c] / 255);
    pixel[3] = static_cast<std::uint8_t>(alpha + rest * pixel[3] / 255);
  });
}

}  // namespace platform::render
