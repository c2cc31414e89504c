#pragma once
// Graphic: the base of the widgets that draw (Image, Text). A graphic draws in its colour
// (alpha included) times the tint that a button may lay over it, inside its object's
// rectangle, while it is enabled and its object active under an enabled canvas. A raycast
// target takes pointer hits (a transparent one too, so it can catch clicks).
#include "platform/core/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Fields.h"

namespace platform {

class Graphic : public Component {
 public:
  Color GetColor() const noexcept { return color_; }
  // Throws MissingObject once the widget is destroyed.
  void SetColor(Color color);
  bool IsRaycastTarget() const noexcept { return raycastTarget_; }
  void SetRaycastTarget(bool target);

  // The colour a button's transition lays over this graphic (white: none).
  Color GetTint() const noexcept { return tint_; }
  void SetTint(Color tint) noexcept { tint_ = tint; }
  // Colour times tint, as drawn.
  Color DrawColor() const noexcept;

 protected:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace platform
