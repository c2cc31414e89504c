/*
 * Turns a chain of nested rect transforms into one rectangle on the canvas. PlacementOf climbs
 * from the object to its root, then walks back down and feeds each placement into Child;
 * ScreenRect maps the last local rectangle through the accumulated scale and offset. Nothing is
 * cached, so each call walks the ancestors again.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace platform {

Rect Layout::Transform::Apply(const Rect& r) const {
  Vec2 a = Apply(Vec2{r.x, r.y});
  Vec2 b = Apply(Vec2{r.x + r.width, r.y + r.height});
  // A negative scale swaps the two corners, so the smaller coordinate becomes the origin.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Layout::Placement Layout::CanvasRoot() {
  Vec2 size = Screen::CanvasSize();
  return {{0, 0, size.x, size.y}, {}};
}

Layout::Placement Layout::Child(const Placement& parent, const RectTransform& rect) {
  Placement child;
  child.local = rect.Resolve(parent.local);
  // The child's space is the parent's, scaled around the child's pivot.
  float pivotX = child.local.x + child.local.width * rect.pivot.x;
  float pivotY = child.local.y + child.local.height * rect.pivot.y;
  const Transform& p = parent.toCanvas;
  child.toCanvas.scaleX = p.scaleX * rect.scale.x;
  child.toCanvas.scaleY = p.scaleY * rect.scale.y;
  // The pivot must stay where it is: at x = 100 with scale 0.5 under an identity parent, the
  // offset is 100 - 50 = 50, and x = 100 maps to 50 + 0.5 * 100 = 100.
  child.toCanvas.offsetX = p.offsetX + p.scaleX * (pivotX - rect.scale.x * pivotX);
  child.toCanvas.offsetY = p.offsetY + p.scaleY * (pivotY - rect.scale.y * pivotY);
  return child;
}

Layout::Placement Layout::PlacementOf(const Object& object) {
  std::vector<const Object*> chain;
  for (const Object* o = &object; o; o = o->Parent()) chain.push_back(o);
  std::reverse(chain.begin(), chain.end());
  // The topmost canvas covers the canvas; what lies above it is not laid out.
  std::size_t start = 0;
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (chain[i]->GetComponent<Canvas>()) {
      start = i;
      break;
    }
  Placement placement = CanvasRoot();
  // A canvas's own rect is ignored; without one, start is still 0 and the root's rect resolves
  // against the canvas.
  if (!chain[start]->GetComponent<Canvas>()) placement = Child(placement, chain[start]->Rect());
  for (std::size_t i = start + 1; i < chain.size(); ++i) placement = Child(placement, chain[i]->Rect());
  return placement;
}

Rect Layout::ScreenRect(const Object& object) {
  Placement placement = PlacementOf(object);
  // A placement's own scale applies to its rectangle too.
  return placement.OnCanvas();
}

}  // namespace platform
