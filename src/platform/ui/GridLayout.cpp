#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"

namespace platform {

void GridLayout::SetCellSize(Vec2 size) {
  CheckAlive();
  cellSize_ = size;
  Rebuild();
}

void GridLayout::SetSpacing(Vec2 spacing) {
  CheckAlive();
  spacing_ = spacing;
  Rebuild();
}

void GridLayout::SetColumns(int columns) {
  CheckAlive();
  columns_ = columns;
  Rebuild();
}

void GridLayout::SetStartCorner(GridCorner corner) {
  CheckAlive();
  startCorner_ = corner;
  Rebuild();
}

Vec2 GridLayout::Arrange(const std::vector<Object*>& children, const Rect& own) {
  // Negative sizes or spacings from a file would fold cells onto each other.
  const float cellW = std::max(cellSize_.x, 0.0f);
  const float cellH = std::max(cellSize_.y, 0.0f);
  const float gapX = std::max(spacing_.x, 0.0f);
  const float gapY = std::max(spacing_.y, 0.0f);
  int columns = columns_;
  float centring = 0;
  if (columns <= 0) {
    const float room = own.width - padding_.left - padding_.right + gapX;
    const float step = cellW + gapX;
    // A column short of fitting by a rounding error of the canvas scale still fits.
    columns = std::clamp(step > 0 ? static_cast<int>(std::floor(room / step + 1e-3f)) : 1, 1, 100000);
    // The room that no further column fits in is shared by both sides.
    centring = std::max(0.0f, (room - static_cast<float>(columns) * step) / 2);
  }
  columns = std::clamp(columns, 1, 100000);
  usedColumns_ = columns;
  const int count = static_cast<int>(children.size());
  const int rows = (count + columns - 1) / columns;

  const int corner = std::clamp(static_cast<int>(startCorner_), 0, 3);
  const bool fromRight = corner == 1 || corner == 3;
  const bool fromBottom = corner == 2 || corner == 3;
  const float anchorX = fromRight ? 1.0f : 0.0f;
  const float anchorY = fromBottom ? 0.0f : 1.0f;
  const float signX = fromRight ? -1.0f : 1.0f;
  const float signY = fromBottom ? 1.0f : -1.0f;
  const float startX = (fromRight ? padding_.right : padding_.left) + centring;
  const float startY = fromBottom ? padding_.bottom : padding_.top;
  for (int i = 0; i < count; ++i) {
    Object& child = *children[static_cast<std::size_t>(i)];
    RectTransform rect = child.Rect();
    const int column = i % columns;
    const int row = i / columns;
    rect.anchorMin = rect.anchorMax = {anchorX, anchorY};
    rect.pivot = {anchorX, anchorY};
    rect.size = {cellW, cellH};
    rect.position = {signX * (startX + static_cast<float>(column) * (cellW + gapX)),
                     signY * (startY + static_cast<float>(row) * (cellH + gapY))};
    child.SetRect(rect);
  }
  const float gridW =
      padding_.left + padding_.right + static_cast<float>(columns) * cellW + static_cast<float>(columns - 1) * gapX;
  const float gridH = padding_.top + padding_.bottom + static_cast<float>(rows) * cellH +
                      static_cast<float>(std::max(rows - 1, 0)) * gapY;
  return {columns_ > 0 ? gridW : -1.0f, gridH};
}

void GridLayout::DescribeFields(FieldList<GridLayout>& f) {
  f.Field("cellSize", &GridLayout::cellSize_)
      .Field("spacing", &GridLayout::spacing_)
      .Field("padding", &GridLayout::padding_)
      .Field("columns", &GridLayout::columns_)
      .Field("startCorner", &GridLayout::startCorner_)
      .Field("fitContent", &GridLayout::fitContent_);
}

}  // namespace platform
