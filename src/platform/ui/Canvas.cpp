#include "platform/ui/Canvas.h"

namespace platform {

void Canvas::SetSortOrder(int order) {
  CheckAlive();
  sortOrder_ = order;
}

void Canvas::DescribeFields(FieldList<Canvas>& f) { f.Field("sortOrder", &Canvas::sortOrder_); }

}  // namespace platform
