/*
 * Sets the colour of the Text beside it; a ColorGroup on the same object reaches it through
 * IColorChanger.
 */
#include "ui/TextColorChanger.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "ui/ColorChangerError.h"

void TextColorChanger::ChangeColor(platform::Color color) {
  auto* text = GetComponent<platform::Text>();
  if (!text) throw ColorChangerError("TextColorChanger on " + GetObject().Path() + " has no Text to colour");
  text->SetColor(color);
}
