/*
 * Changes a canvas's sort order and marks the tree only for a new value, so DrawOrder::Current()
 * collects again.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/TreeChanges.h"

namespace platform {

void Canvas::SetSortOrder(int order) {
  CheckAlive();
  if (order == sortOrder_) return;
  sortOrder_ = order;
  TreeChanges::Mark();
}

void Canvas::DescribeFields(FieldList<Canvas>& f) { f.Field("sortOrder", &Canvas::sortOrder_); }

}  // namespace platform
