/*
 * Decodes a saved screenshot once, then answers colour questions by canvas position. Shot turns
 * canvas points into pixel indices through Screen::CanvasToPixel, and Near compares a colour read
 * this way with the expected one.
 */
#pragma once
// Reading the pixels of headless screenshots by canvas position, for the render tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/ui/PictureDecoder.h"
#include "platform/ui/Screen.h"

namespace testsupport {

using platform::Picture;
using platform::Rect;
using platform::Screen;
using platform::Vec2;

struct Rgb {
  int r, g, b;
};

// Reads pixels of a screenshot by canvas position.
class Shot {
 public:
  explicit Shot(const std::filesystem::path& file) : picture_(platform::render::DecodePictureFile(file)) {}
  Rgb AtCanvas(float x, float y) const {
    Vec2 p = Screen::CanvasToPixel({x, y});
    // The cast drops the fraction, so 10.9 reads pixel 10.
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  Rgb At(int x, int y) const {
    // Rows are packed, four bytes a pixel; x and y must lie inside the picture. At width 100, (3,
    // 2) starts at byte (2 * 100 + 3) * 4 = 812.
    const auto* px = picture_->Pixels().data() + (static_cast<std::size_t>(y) * picture_->Width() + x) * 4;
    return {px[0], px[1], px[2]};
  }
  // Pixels in the canvas rectangle that differ from `background` by more than 60 in sum.
  int CountDifferent(Rect canvas, Rgb background) const {
    // Canvas y grows upwards and pixel rows downwards, so the rectangle's top edge, y + height,
    // gives the first row.
    Vec2 a = Screen::CanvasToPixel({canvas.x, canvas.y + canvas.height});
    Vec2 b = Screen::CanvasToPixel({canvas.x + canvas.width, canvas.y});
    int count = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        Rgb c = At(x, y);
        // Off by 20 in each channel sums to 60 and is not counted.
        if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 60) ++count;
      }
    return count;
  }
  const Picture& Pixels() const { return *picture_; }

 private:
  std::shared_ptr<const Picture> picture_;
};

// Each channel is judged alone, limit included: at tolerance 6, 206 passes for 200 and 207 fails.
inline ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 6) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "saw (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace testsupport
