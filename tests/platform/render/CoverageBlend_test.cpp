/*
 * Draws random pictures with SDL's software renderer and with BlendCoverage, and demands identical
 * bytes. In each round both surfaces start from the same random frame; SDL blends a white texture
 * carrying the alpha values, tinted by its colour and alpha modulation, while BlendCoverage takes
 * the same alpha bytes and colour directly. Position and clip are shared too, so a mismatch comes
 * from the blending or the clipping.
 */
#include "platform/render/CoverageBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using platform::render::BlendCoverage;
using platform::render::Coverage;

namespace {

struct Surface {
  explicit Surface(int w, int h, std::uint32_t format)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
  ~Surface() { SDL_FreeSurface(surface); }
  SDL_Surface* surface;
};

// The fast path must give SDL's own pixels, byte for byte: every alpha, tint and
// destination value, every placement partly off the frame, and clipping.
TEST(CoverageBlendTest, GivesTheSoftwareRenderersPixelsExactly) {
  constexpr int kW = 96, kH = 72;
  // The fixed seed repeats the same sequence on each run, so a failing round number can be
  // reproduced.
  std::mt19937 random(7);
  auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
  Surface theirs(kW, kH, SDL_PIXELFORMAT_RGBA32), ours(kW, kH, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs.surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  for (int round = 0; round < 80; ++round) {
    const int w = 1 + static_cast<int>(random() % 70), h = 1 + static_cast<int>(random() % 50);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w * h));
    // Each third round uses only alpha 0 and 255, the two ends of the range; the others use any
    // byte.
    for (std::uint8_t& a : alpha) a = round % 3 == 0 ? static_cast<std::uint8_t>(random() % 2 * 255) : byte();
    Surface white(w, h, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        // A 32-bit surface's rows are 4-byte aligned.
        static_cast<std::uint32_t*>(static_cast<void*>(static_cast<std::uint8_t*>(white.surface->pixels) +
                                                       y * white.surface->pitch))[x] =
            std::uint32_t{alpha[static_cast<std::size_t>(y * w + x)]} << 24 | 0xFFFFFF;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, white.surface);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    // Opaque white is blended by another of SDL's blitters than any tint.
    const SDL_Color color = round % 5 == 0 ? SDL_Color{255, 255, 255, 255}
                                           : SDL_Color{byte(), byte(), byte(), round % 4 == 0 ? std::uint8_t{255} : byte()};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);

    auto* frame = static_cast<std::uint8_t*>(theirs.surface->pixels);
    for (int i = 0; i < kW * kH * 4; ++i) frame[i] = byte();
    std::memcpy(ours.surface->pixels, frame, static_cast<std::size_t>(kW * kH * 4));
    // x runs from -30 to 105 and y from -30 to 81, so a picture may hang over an edge or miss the
    // 96x72 frame entirely.
    const int x = static_cast<int>(random() % (kW + 40)) - 30, y = static_cast<int>(random() % (kH + 40)) - 30;
    SDL_Rect clip{0, 0, kW, kH};
    // The clip starts inside the frame but may reach past it, for example from 95 with a width of
    // 96.
    if (round % 2) clip = {static_cast<int>(random() % kW), static_cast<int>(random() % kH), 1 + static_cast<int>(random() % kW), 1 + static_cast<int>(random() % kH)};
    SDL_RenderSetClipRect(renderer, round % 2 ? &clip : nullptr);
    const SDL_Rect dest{x, y, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &dest);
    // SDL may queue the copy, so it must be flushed before the surface's pixels are compared.
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(texture);

    BlendCoverage(*ours.surface, clip, x, y, Coverage{alpha.data(), w, h}, color);
    ASSERT_EQ(std::memcmp(ours.surface->pixels, theirs.surface->pixels, static_cast<std::size_t>(kW * kH * 4)), 0)
        << "round " << round << ": " << w << "x" << h << " at " << x << "," << y;
  }
  // The renderer draws into the surface of `theirs`, so it goes before that surface is freed at
  // scope end.
  SDL_DestroyRenderer(renderer);
}

}  // namespace
