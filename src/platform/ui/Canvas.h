#pragma once
// Canvas: the root of a drawn UI tree. It covers the whole screen in canvas units (the
// 1920x1080 reference, or 1080x1920 on a portrait screen, scaled to it, see Screen), ignoring its own object's rect.
// Canvases draw by sort order (higher on top); equal orders keep scene load order, then
// hierarchy order. A disabled canvas draws nothing and takes no pointer input. A canvas
// below another canvas in the hierarchy only switches its part of the tree on or off.
#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace platform {

class Canvas : public Component {
 public:
  int GetSortOrder() const noexcept { return sortOrder_; }
  // Throws MissingObject once the canvas is destroyed.
  void SetSortOrder(int order);

  static void DescribeFields(FieldList<Canvas>& f);

 private:
  int sortOrder_ = 0;
};

}  // namespace platform
