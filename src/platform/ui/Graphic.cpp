#include "platform/ui/Graphic.h"

namespace platform {

void Graphic::SetColor(Color color) {
  CheckAlive();
  color_ = color;
}

void Graphic::SetRaycastTarget(bool target) {
  CheckAlive();
  raycastTarget_ = target;
}

Color Graphic::DrawColor() const noexcept {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

}  // namespace platform
