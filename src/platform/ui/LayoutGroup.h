#pragma once
// LayoutGroup: the base of the components that place the active children of their object
// (GridLayout, VerticalLayout) and size that object to fit them. A group lays out when it
// wakes, when it starts, when it is switched on, and whenever one of its children is shown
// or hidden; code that adds or removes children calls Rebuild(). Inactive children keep
// their rects and take no room. Placing a child rewrites its anchors, pivot, position and
// size; its scale is left alone.
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace platform {

// Room left free inside the group's rectangle, in reference units.
struct Padding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  // Authored as "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10}.
  static void DescribeFields(FieldList<Padding>& f) {
    f.Field("left", &Padding::left)
        .Field("right", &Padding::right)
        .Field("top", &Padding::top)
        .Field("bottom", &Padding::bottom);
  }
};

class LayoutGroup : public Component {
 public:
  // Places the active children now and resizes the object to fit them.
  void Rebuild();

  const Padding& GetPadding() const noexcept { return padding_; }
  // Setters throw MissingObject once the group is destroyed, and lay out again.
  void SetPadding(const Padding& padding);
  bool FitsContent() const noexcept { return fitContent_; }
  void SetFitContent(bool fit);

 protected:
  void Awake() override { Rebuild(); }
  void Start() override { Rebuild(); }
  void OnActiveChanged() override { Rebuild(); }
  void OnChildActiveChanged() override { Rebuild(); }

  // Lays out `children` (the active ones, in order) inside `own`, the object's current
  // rectangle; answers the size the object needs (a negative part: keep it).
  virtual Vec2 Arrange(const std::vector<Object*>& children, const Rect& own) = 0;

  // Gives `object` exactly `width` x `height` inside its parent, whatever its anchors.
  static void SetSize(Object& object, float parentWidth, float parentHeight, float width, float height);

  Padding padding_;
  bool fitContent_ = true;
};

}  // namespace platform
