#pragma once
// VerticalLayout: places the active children of its object one below the other from the
// top, inside the padding, each keeping its own height; with stretchWidth each spans the
// width between the paddings, otherwise it keeps its width at the left padding. The object's
// height fits the list. Authored fields: padding {...}, spacing (between children),
// stretchWidth, fitContent.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class VerticalLayout : public LayoutGroup {
 public:
  float GetSpacing() const noexcept { return spacing_; }
  void SetSpacing(float spacing);
  bool StretchesWidth() const noexcept { return stretchWidth_; }
  void SetStretchWidth(bool stretch);

  static void DescribeFields(FieldList<VerticalLayout>& f);

 protected:
  Vec2 Arrange(const std::vector<Object*>& children, const Rect& own) override;

 private:
  float spacing_ = 0;
  bool stretchWidth_ = true;
};

}  // namespace platform
