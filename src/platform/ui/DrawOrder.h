#pragma once
// DrawOrder: every graphic that is drawn this frame, in drawing order (bottom first), with
// its rectangle on the canvas. Canvases of all loaded scenes come by sort order, equal
// orders by scene load order (the persistent scene first) and then hierarchy order; inside
// a canvas, parents draw before their children and siblings in order. Pointer hit testing
// walks the same list from the top. Below a RectMask everything is clipped to the mask's
// rectangle (masks nest); a graphic wholly outside its clip is left out altogether, so
// off-screen entries of a long scrolled list cost nothing to draw or to hit-test.
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

class Graphic;
class Object;

struct PlacedGraphic {
  Graphic* graphic;
  Rect rect;
  // Where it may draw and take hits, when `clipped`.
  Rect clip{};
  bool clipped = false;
  // Its rectangle cut to the clip.
  Rect Visible() const;
};

// The overlap of two rectangles (empty: zero width or height).
Rect Intersect(const Rect& a, const Rect& b);

class DrawOrder {
 public:
  // Fills `out` (cleared first) from the current engine's loaded scenes.
  static void Collect(std::vector<PlacedGraphic>& out);
  static std::vector<PlacedGraphic> Collect();
  // The same list, kept between calls and collected again only when the tree's structure
  // changed (TreeChanges) or another engine is current, so an idle frame walks nothing.
  // When only rects moved, the tree kept from the last collection is placed again where it
  // moved and the list made from it, with no look at components. Valid until the next
  // call; main thread only.
  static const std::vector<PlacedGraphic>& Current();
  // How many times Current() collected the list, and how many times it placed moved
  // objects again instead.
  static std::uint64_t Rebuilds() noexcept;
  static std::uint64_t Updates() noexcept;

  // The topmost raycast target whose rectangle holds `point` (canvas units), or null.
  static Graphic* RaycastTop(const std::vector<PlacedGraphic>& graphics, Vec2 point);

  // Whether `object` shows: active in the hierarchy, under enabled canvases (at least
  // one), with a part of its rectangle on the canvas and inside every enabled RectMask
  // above it, and, when it carries graphics, one of them enabled.
  static bool IsShown(const Object& object);
  // The part of `object`'s rectangle on the canvas and inside every enabled RectMask
  // above it (empty when none is).
  static Rect VisibleRect(const Object& object);
  // The nearest enabled RectMask's object above `object` that leaves none of it visible,
  // or null.
  static const Object* ClippedAwayBy(const Object& object);
};

}  // namespace platform
