#pragma once
// GridLayout: places the active children of its object in a grid of equal cells, row by
// row from the start corner (each row fills from that corner's side), inside the padding.
// With a fixed column count the object fits both width and height to the grid; with
// "as many as fit" (columns 0) the columns follow the object's width (the room left over
// split between both sides, so the grid stays centred) and only its height fits, and a
// resized screen lays the grid out again (ScreenLayout). Authored fields: cellSize [w, h],
// spacing [x, y], padding {...}, columns (0: as many
// as fit), startCorner (0 upper left, 1 upper right, 2 lower left, 3 lower right),
// fitContent (true: the object is resized to the grid).
#include <cstddef>
#include <functional>

#include "platform/ui/LayoutGroup.h"

namespace platform {

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

class GridLayout : public LayoutGroup {
 public:
  Vec2 GetCellSize() const noexcept { return cellSize_; }
  void SetCellSize(Vec2 size);
  Vec2 GetSpacing() const noexcept { return spacing_; }
  void SetSpacing(Vec2 spacing);
  int GetColumns() const noexcept { return columns_; }
  // 0 or less: as many as fit the width (at least one).
  void SetColumns(int columns);
  GridCorner GetStartCorner() const noexcept { return startCorner_; }
  void SetStartCorner(GridCorner corner);

  // The column count the last layout used.
  int ColumnCount() const noexcept { return usedColumns_; }
  // The column count a grid as wide as `width` (reference units) uses.
  int ColumnsFor(float width) const;
  // The distance from one row's top to the next one's.
  float RowPitch() const;

  // Recycling: the grid is laid out, and its object sized, as for `total` cells, and each
  // active child goes to the cell `cellOf` answers for it (a child may stand for any item
  // of a long list). Lays out again at once.
  void SetVirtualCells(std::size_t total, std::function<std::size_t(const Object&)> cellOf);
  // Back to one cell per active child, in order.
  void ClearVirtualCells();

  static void DescribeFields(FieldList<GridLayout>& f);

 protected:
  Vec2 Arrange(const std::vector<Object*>& children, const Rect& own) override;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_{0, 0};
  int columns_ = 0;
  GridCorner startCorner_ = GridCorner::UpperLeft;
  int usedColumns_ = 1;
  bool virtual_ = false;
  std::size_t virtualTotal_ = 0;
  std::function<std::size_t(const Object&)> cellOf_;
};

}  // namespace platform
