/*
 * Passes a colour on to whichever changer shares the object, so that a group never touches the
 * widget itself.
 */
#include "ui/ColorGroup.h"

#include "platform/core/Object.h"
#include "ui/ColorChangerError.h"

void ColorGroup::UpdateColor(platform::Color color) {
  _colorChanger = GetComponent<IColorChanger>();
  if (!_colorChanger)
    throw ColorChangerError("ColorGroup on " + GetObject().Path() +
                            " has no colour changer (an IColorChanger) beside it");
  _colorChanger->ChangeColor(color);
}
