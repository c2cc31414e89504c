#pragma once
// Layout: where objects sit on the screen, in canvas units (origin lower left, y up).
// The topmost object with a Canvas covers the whole canvas; below it each object resolves
// its rect transform inside its parent's rectangle, and its local scale scales it and its
// children around its pivot. An object under no canvas is laid out against the canvas too.
#include "platform/base/Math.h"

namespace platform {

class Object;

class Layout {
 public:
  // A scale and an offset per axis: from an object's own layout space to the canvas.
  struct Transform {
    float scaleX = 1;
    float scaleY = 1;
    float offsetX = 0;
    float offsetY = 0;
    Vec2 Apply(Vec2 p) const { return {offsetX + scaleX * p.x, offsetY + scaleY * p.y}; }
    // The rectangle `r` of the local space on the canvas (never of negative size).
    Rect Apply(const Rect& r) const;
  };

  // A laid-out object: its rectangle in its parent's space, and the transform of the
  // space its children lay out in.
  struct Placement {
    Rect local;
    Transform toCanvas;
    Rect OnCanvas() const { return toCanvas.Apply(local); }
  };

  // The canvas-covering placement of a canvas root.
  static Placement CanvasRoot();
  // The placement of a child with `rect` inside its parent's placement.
  static Placement Child(const Placement& parent, const RectTransform& rect);

  // The object's rectangle on the canvas.
  static Rect ScreenRect(const Object& object);
  static Placement PlacementOf(const Object& object);
};

}  // namespace platform
