#pragma once
// ColorGroup: tags a UI element with its role in the colour scheme. UpdateColor hands the
// colour to the IColorChanger on the same object, looked up on every call; without one it
// throws ColorChangerError naming the object.
#include "platform/core/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Fields.h"
#include "ui/ColorGroupType.h"
#include "ui/IColorChanger.h"

class ColorGroup : public platform::Component {
 public:
  ColorGroupType GroupType() const noexcept { return _groupType; }
  void UpdateColor(platform::Color color);

  static void DescribeFields(platform::FieldList<ColorGroup>& f) { f.Field("_groupType", &ColorGroup::_groupType); }

 private:
  ColorGroupType _groupType = ColorGroupType::Header;
  // Valid only during UpdateColor; looked up again on each call.
  IColorChanger* _colorChanger = nullptr;
};
