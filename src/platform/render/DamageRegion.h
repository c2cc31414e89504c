#pragma once
// DamageRegion: the parts of a frame to draw again, as a few pixel rectangles. Rectangles
// that overlap, or lie so close that their bounding box wastes little, are merged, so no
// pixel is drawn twice and a scatter of small changes costs a few clears, not many.
#include <cstdint>
#include <vector>

namespace platform::render {

// Whole pixels, top-left origin; empty when either side is not positive.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool Empty() const noexcept { return w <= 0 || h <= 0; }
  std::int64_t Area() const noexcept { return Empty() ? 0 : std::int64_t{w} * h; }
  bool operator==(const PixelRect&) const = default;
};

// The overlap of `a` and `b` (empty when none).
PixelRect Intersection(const PixelRect& a, const PixelRect& b);
// The smallest rectangle holding both (an empty one adds nothing).
PixelRect BoundingBox(const PixelRect& a, const PixelRect& b);
// Whether `inner` lies wholly inside `outer` (an empty one always does).
bool Contains(const PixelRect& outer, const PixelRect& inner);

class DamageRegion {
 public:
  // More rectangles than this are merged, the cheapest pair first: each costs a pass over
  // the draw list.
  static constexpr std::size_t kMaxRects = 8;

  // Adds `rect` (an empty one is ignored).
  void Add(const PixelRect& rect);
  void Clear() noexcept { rects_.clear(); }

  // Disjoint, at most kMaxRects.
  const std::vector<PixelRect>& Rects() const noexcept { return rects_; }
  bool Empty() const noexcept { return rects_.empty(); }
  std::int64_t Area() const noexcept;

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace platform::render
