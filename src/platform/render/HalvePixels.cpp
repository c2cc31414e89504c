/*
 * Builds the smaller picture in a separate buffer, because source pixels are still read while
 * results are written, then moves it over the caller's.
 */
#include "platform/render/HalvePixels.h"

#include <cstddef>

namespace platform::render {

void HalvePixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  const int halfW = (width + 1) / 2;
  const int halfH = (height + 1) / 2;
  std::vector<std::uint8_t> half(static_cast<std::size_t>(halfW) * static_cast<std::size_t>(halfH) * 4);
  for (int y = 0; y < halfH; ++y) {
    for (int x = 0; x < halfW; ++x) {
      std::uint32_t sum[3] = {0, 0, 0};
      std::uint32_t alpha = 0;
      std::uint32_t count = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int sx = 2 * x + dx;
          const int sy = 2 * y + dy;
          // At width 5 the last output column covers source columns 4 and 5, and 5 is skipped. The
          // first pixel of a block always exists, so `count` is at least 1.
          if (sx >= width || sy >= height) continue;
          const std::uint8_t* p = &rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(sx)) * 4];
          // An opaque 200 beside a transparent 0 gives 51000 / 255 = 200, not 100, while their
          // alpha averages to 128.
          for (int c = 0; c < 3; ++c) sum[c] += std::uint32_t{p[c]} * p[3];
          alpha += p[3];
          ++count;
        }
      }
      std::uint8_t* out = &half[(static_cast<std::size_t>(y) * static_cast<std::size_t>(halfW) +
                                 static_cast<std::size_t>(x)) * 4];
      for (int c = 0; c < 3; ++c) out[c] = alpha ? static_cast<std::uint8_t>((sum[c] + alpha / 2) / alpha) : 0;
      out[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
    }
  }
  rgba = std::move(half);
  width = halfW;
  height = halfH;
}

}  // namespace platform::render
