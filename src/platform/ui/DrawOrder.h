#pragma once
// DrawOrder: every graphic that is drawn this frame, in drawing order (bottom first), with
// its rectangle on the canvas. Canvases of all loaded scenes come by sort order, equal
// orders by scene load order (the persistent scene first) and then hierarchy order; inside
// a canvas, parents draw before their children and siblings in order. Pointer hit testing
// walks the same list from the top.
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Graphic;
class Object;

struct PlacedGraphic {
  Graphic* graphic;
  Rect rect;
};

class DrawOrder {
 public:
  // Fills `out` (cleared first) from the current engine's loaded scenes.
  static void Collect(std::vector<PlacedGraphic>& out);
  static std::vector<PlacedGraphic> Collect();

  // The topmost raycast target whose rectangle holds `point` (canvas units), or null.
  static Graphic* RaycastTop(const std::vector<PlacedGraphic>& graphics, Vec2 point);

  // Whether `object` shows: active in the hierarchy, under enabled canvases (at least
  // one), with a non-empty rectangle, and, when it carries graphics, one of them enabled.
  static bool IsShown(const Object& object);
};

}  // namespace platform
