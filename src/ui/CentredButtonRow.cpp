/*
 * Works in two passes: the first collects the shown buttons and adds up their widths, the second
 * sets each one's left edge from the centre outwards.
 */
#include "ui/CentredButtonRow.h"

#include "platform/core/Object.h"

void CentredButtonRow::Arrange() {
  std::vector<platform::Object*> shown;
  float width = 0;
  for (auto& button : _buttons) {
    auto* live = button.TryGet();
    if (!live || !live->GetObject().ActiveSelf()) continue;
    shown.push_back(&live->GetObject());
    width += live->GetObject().Rect().size.x;
  }
  // Leaving here also keeps size() - 1 from wrapping round on an empty row.
  if (shown.empty()) return;
  width += _spacing * static_cast<float>(shown.size() - 1);
  // Two buttons 200 and 100 wide with spacing 60 total 360, so their left edges fall at -180 and
  // 80.
  float left = -width / 2;
  for (platform::Object* object : shown) {
    platform::RectTransform rect = object->Rect();
    rect.anchorMin.x = rect.anchorMax.x = 0.5f;
    rect.pivot.x = 0;
    rect.position.x = left;
    object->SetRect(rect);
    left += rect.size.x + _spacing;
  }
}
