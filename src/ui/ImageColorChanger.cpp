/*
 * Sets the colour of the Image beside it, looked up afresh on each call so that no pointer is
 * kept.
 */
#include "ui/ImageColorChanger.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "ui/ColorChangerError.h"

void ImageColorChanger::ChangeColor(platform::Color color) {
  auto* image = GetComponent<platform::Image>();
  if (!image) throw ColorChangerError("ImageColorChanger on " + GetObject().Path() + " has no Image to colour");
  image->SetColor(color);
}
