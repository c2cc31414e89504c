/*
 * Stacks children downwards by rewriting each one's rect: its pivot and anchors are pinned to the
 * parent's top edge, and a running y holds the distance from that edge to the next child.
 */
#include "platform/ui/VerticalLayout.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace platform {

void VerticalLayout::SetSpacing(float spacing) {
  CheckAlive();
  spacing_ = spacing;
  Rebuild();
}

void VerticalLayout::SetStretchWidth(bool stretch) {
  CheckAlive();
  stretchWidth_ = stretch;
  Rebuild();
}

Vec2 VerticalLayout::Arrange(const std::vector<Object*>& children, const Rect& own) {
  const float gap = std::max(spacing_, 0.0f);
  float y = padding_.top;
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform rect = children[i]->Rect();
    // The size it has now inside the object; from here on its anchors hold it fixed.
    const float height = std::max(rect.size.y + own.height * (rect.anchorMax.y - rect.anchorMin.y), 0.0f);
    // Both sizes must be read before the anchors change below, because the part that comes from
    // the anchor span is lost then.
    const float ownWidth = rect.size.x + own.width * (rect.anchorMax.x - rect.anchorMin.x);
    rect.pivot = {0, 1};
    rect.anchorMin.y = rect.anchorMax.y = 1;
    if (stretchWidth_) {
      rect.anchorMin.x = 0;
      rect.anchorMax.x = 1;
      // With anchors at 0 and 1 the size is added to the parent's width: paddings of 10 and 10
      // give -20, so a parent 200 wide yields a child of 180.
      rect.size.x = -(padding_.left + padding_.right);
    } else {
      rect.anchorMin.x = rect.anchorMax.x = 0;
      rect.size.x = std::max(ownWidth, 0.0f);
    }
    rect.size.y = height;
    rect.position = {padding_.left, -y};
    children[i]->SetRect(rect);
    y += height + (i + 1 < children.size() ? gap : 0.0f);
  }
  return {-1.0f, y + padding_.bottom};
}

void VerticalLayout::DescribeFields(FieldList<VerticalLayout>& f) {
  f.Field("padding", &VerticalLayout::padding_)
      .Field("spacing", &VerticalLayout::spacing_)
      .Field("stretchWidth", &VerticalLayout::stretchWidth_)
      .Field("fitContent", &VerticalLayout::fitContent_);
}

}  // namespace platform
