/*
 * Runs the layout pass the groups share: Rebuild hands the active children and the object's
 * current rectangle to the subclass's Arrange, then sizes the object to the answer if fitting is
 * on. On an inactive group the setters only store their value.
 */
#include "platform/ui/LayoutGroup.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Layout.h"

namespace platform {

void LayoutGroup::SetPadding(const Padding& padding) {
  CheckAlive();
  padding_ = padding;
  Rebuild();
}

void LayoutGroup::SetFitContent(bool fit) {
  CheckAlive();
  fitContent_ = fit;
  Rebuild();
}

// With anchors from 0 to 1 in a parent 300 wide, a width of 200 is stored as 200 - 300 = -100. A
// negative width or height leaves that axis as it was.
void LayoutGroup::SetSize(Object& object, float parentWidth, float parentHeight, float width, float height) {
  RectTransform rect = object.Rect();
  // The size beyond the anchors' span is what the rect stores.
  if (width >= 0) rect.size.x = width - parentWidth * (rect.anchorMax.x - rect.anchorMin.x);
  if (height >= 0) rect.size.y = height - parentHeight * (rect.anchorMax.y - rect.anchorMin.y);
  object.SetSize(rect.size);
}

void LayoutGroup::Rebuild() {
  if (IsDestroyed() || !IsActiveAndEnabled()) return;
  Object& self = GetObject();
  std::vector<Object*> children;
  for (const auto& child : self.Children())
    if (child->ActiveSelf() && !child->IsDestroyed() && !child->IsDestroyPending()) children.push_back(child.get());
  // The parent's rectangle, in the space this object resolves in.
  Rect parent = self.Parent() ? Layout::PlacementOf(*self.Parent()).local : Layout::CanvasRoot().local;
  const Rect own = self.Rect().Resolve(parent);
  const Vec2 needed = Arrange(children, own);
  if (fitContent_) SetSize(self, parent.width, parent.height, needed.x, needed.y);
}

}  // namespace platform
