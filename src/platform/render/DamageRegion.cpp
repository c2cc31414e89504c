#include "platform/render/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace platform::render {
namespace {

// Two rectangles are merged when their bounding box wastes no more than this many pixels,
// or half of what they cover: a clear and a pass over the draw list cost about that much.
constexpr std::int64_t kCloseWaste = 64 * 64;

bool Overlap(const PixelRect& a, const PixelRect& b) { return !Intersection(a, b).Empty(); }

// What merging `a` and `b` adds that neither covered (they do not overlap).
std::int64_t Waste(const PixelRect& a, const PixelRect& b) { return BoundingBox(a, b).Area() - a.Area() - b.Area(); }

bool Close(const PixelRect& a, const PixelRect& b) {
  const std::int64_t waste = Waste(a, b);
  return waste <= kCloseWaste || waste <= (a.Area() + b.Area()) / 2;
}

}  // namespace

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

PixelRect BoundingBox(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.Empty() || (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
                           inner.y + inner.h <= outer.y + outer.h);
}

void DamageRegion::Add(const PixelRect& rect) {
  if (rect.Empty()) return;
  PixelRect grown = rect;
  // A merge grows the rectangle, which may then reach others: go on until none is left.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it)
      if (Overlap(*it, grown) || Close(*it, grown)) {
        grown = BoundingBox(*it, grown);
        rects_.erase(it);
        merged = true;
        break;
      }
  }
  rects_.push_back(grown);
  while (rects_.size() > kMaxRects) {
    std::size_t first = 0;
    std::size_t second = 1;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i)
      for (std::size_t j = i + 1; j < rects_.size(); ++j)
        if (const std::int64_t waste = Waste(rects_[i], rects_[j]); waste < least) {
          least = waste;
          first = i;
          second = j;
        }
    const PixelRect both = BoundingBox(rects_[first], rects_[second]);
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(second));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(first));
    Add(both);  // the box may now overlap a third
  }
}

std::int64_t DamageRegion::Area() const noexcept {
  std::int64_t area = 0;
  for (const PixelRect& rect : rects_) area += rect.Area();
  return area;
}

}  // namespace platform::render
