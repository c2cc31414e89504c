#pragma once
// CoverageBlend (inside platform/render only): lays a label's glyph coverage, one byte a
// pixel, in one colour straight onto a headless frame. SDL's software renderer blends a
// white text texture tinted to the label's colour through its generic blitter, about 200
// instructions a pixel; this gives the same pixels, byte for byte, at a few a pixel.
#include <SDL.h>

#include <cstdint>

namespace platform::render {

struct Coverage {
  const std::uint8_t* alpha = nullptr;  // row after row, `width` bytes each
  int width = 0;
  int height = 0;
};

// Blends `coverage` tinted `color` onto `target` (32-bit RGBA32, as the headless frame is)
// with its top-left corner at (x, y), only inside `clip` and the surface, exactly as
// SDL_RenderCopy of a white ARGB8888 texture holding the coverage as alpha, with colour and
// alpha modulation `color` and blend mode BLEND, would draw it unscaled there.
void BlendCoverage(SDL_Surface& target, const SDL_Rect& clip, int x, int y, const Coverage& coverage, SDL_Color color);

}  // namespace platform::render
