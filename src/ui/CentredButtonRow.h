#pragma once
// CentredButtonRow: on the object that holds a row of buttons (a dialog), keeps the shown
// ones of _buttons side by side, _spacing apart, in the order listed, centred across the
// object, so that a row whose other button is hidden leaves no button off centre. It
// places them when it starts and again whenever a child of its object is shown or hidden;
// the buttons' sizes and vertical places stay as authored. Each listed button must be a
// direct child of the object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"

class CentredButtonRow : public platform::Component {
 public:
  static void DescribeFields(platform::FieldList<CentredButtonRow>& f) {
    f.Field("_buttons", &CentredButtonRow::_buttons).Field("_spacing", &CentredButtonRow::_spacing);
  }

 protected:
  void Start() override { Arrange(); }
  void OnChildActiveChanged() override { Arrange(); }

 private:
  void Arrange();

  std::vector<platform::Ref<platform::Button>> _buttons;
  float _spacing = 60;
};
