#pragma once
// RectMask: clips everything below its object to the object's rectangle. What lies wholly
// outside is neither drawn nor hit; what lies partly outside is cut at the edge (pictures,
// tiled pictures and labels alike) and takes pointer hits only on its visible part. Masks
// nest: the visible area is the intersection of every enabled mask above. The mask's own
// graphics are not clipped by it. A ScrollView adds one to its viewport when it has none.
#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace platform {

class RectMask : public Component {
 public:
  static void DescribeFields(FieldList<RectMask>&) {}
};

}  // namespace platform
