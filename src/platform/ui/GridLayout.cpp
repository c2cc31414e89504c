/*
 * Turns a list of children into equal cells by writing each child's anchors, pivot, size and
 * position. The setters store their value and call Rebuild without comparing it to the old one.
 * Arrange takes its column count from ColumnsFor, so a caller asking that method about a width
 * gets the count a layout of that width would use. In virtual mode the cell index comes from a
 * callback and the total from the caller, not from the child list.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

// An empty `cellOf` turns virtual mode off whatever `total` says, which is how ClearVirtualCells
// works. Arrange calls the function for each child on later layouts too, so whatever it captures
// must live as long as it is set.
void GridLayout::SetVirtualCells(std::size_t total, std::function<std::size_t(const Object&)> cellOf) {
  CheckAlive();
  virtual_ = static_cast<bool>(cellOf);
  virtualTotal_ = total;
  cellOf_ = std::move(cellOf);
  Rebuild();
}

void GridLayout::ClearVirtualCells() { SetVirtualCells(0, {}); }

namespace {
// Negative sizes or spacings from a file would fold cells onto each other.
float NotNegative(float value) { return std::max(value, 0.0f); }
}  // namespace

int GridLayout::ColumnsFor(float width) const {
  if (columns_ > 0) return std::clamp(columns_, 1, 100000);
  const float gapX = NotNegative(spacing_.x);
  // One gap is added because n columns have n - 1 gaps: width 320, cells 100 and gap 10 give 330 /
  // 110 = 3 columns.
  const float room = width - padding_.left - padding_.right + gapX;
  const float step = NotNegative(cellSize_.x) + gapX;
  // A column short of fitting by a rounding error of the canvas scale still fits.
  return std::clamp(step > 0 ? static_cast<int>(std::floor(room / step + 1e-3f)) : 1, 1, 100000);
}

float GridLayout::RowPitch() const { return NotNegative(cellSize_.y) + NotNegative(spacing_.y); }

Vec2 GridLayout::Arrange(const std::vector<Object*>& children, const Rect& own) {
  const float cellW = NotNegative(cellSize_.x);
  const float cellH = NotNegative(cellSize_.y);
  const float gapX = NotNegative(spacing_.x);
  const float gapY = NotNegative(spacing_.y);
  const int columns = ColumnsFor(own.width);
  float centring = 0;
  if (columns_ <= 0) {
    // The room that no further column fits in is shared by both sides.
    const float room = own.width - padding_.left - padding_.right + gapX;
    // With width 350 in that same grid, 360 - 330 leaves 30, so the cells start 15 further in.
    centring = std::max(0.0f, (room - static_cast<float>(columns) * (cellW + gapX)) / 2);
  }
  usedColumns_ = columns;
  const std::size_t cells = virtual_ ? virtualTotal_ : children.size();
  // Rounds up, so a part-filled last row counts: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows.
  const std::size_t rows = (cells + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);

  const int corner = std::clamp(static_cast<int>(startCorner_), 0, 3);
  const bool fromRight = corner == 1 || corner == 3;
  const bool fromBottom = corner == 2 || corner == 3;
  const float anchorX = fromRight ? 1.0f : 0.0f;
  const float anchorY = fromBottom ? 0.0f : 1.0f;
  const float signX = fromRight ? -1.0f : 1.0f;
  const float signY = fromBottom ? 1.0f : -1.0f;
  const float startX = (fromRight ? padding_.right : padding_.left) + centring;
  const float startY = fromBottom ? padding_.bottom : padding_.top;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Object& child = *children[i];
    RectTransform rect = child.Rect();
    const std::size_t cell = virtual_ ? cellOf_(child) : i;
    const auto column = static_cast<float>(cell % static_cast<std::size_t>(columns));
    const auto row = static_cast<float>(cell / static_cast<std::size_t>(columns));
    rect.anchorMin = rect.anchorMax = {anchorX, anchorY};
    rect.pivot = {anchorX, anchorY};
    rect.size = {cellW, cellH};
    // Offsets grow away from the start corner, hence the signs. From the upper left, cell 4 of 3
    // columns, 100 wide and high with gaps of 10, is at column 1, row 1: (110, -110) before
    // padding and centring.
    rect.position = {signX * (startX + column * (cellW + gapX)), signY * (startY + row * (cellH + gapY))};
    child.SetRect(rect);
  }
  const float gridW =
      padding_.left + padding_.right + static_cast<float>(columns) * cellW + static_cast<float>(columns - 1) * gapX;
  // The row count is unsigned, so the test for zero keeps an empty grid from wrapping round; its
  // height is then the padding alone.
  const float gridH = padding_.top + padding_.bottom + static_cast<float>(rows) * cellH +
                      static_cast<float>(rows > 0 ? rows - 1 : 0) * gapY;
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
