/*
 * Setters that find an equal value return early, so repaint counters move on real changes alone.
 * Colour and tint changes take a fresh serial from counters shared by the engine's graphics, while
 * a raycast change marks the tree instead, as it alters no pixels.
 */
#include "platform/ui/Graphic.h"

#include "platform/base/EngineContext.h"
#include "platform/core/TreeChanges.h"

namespace platform {

void Graphic::SetColor(Color color) {
  CheckAlive();
  if (color == color_) return;
  color_ = color;
  MarkForRepaint();
}

void Graphic::SetRaycastTarget(bool target) {
  CheckAlive();
  if (target == raycastTarget_) return;
  raycastTarget_ = target;
  TreeChanges::Mark();  // hit testing reads the draw list
}

void Graphic::SetTint(Color tint) noexcept {
  if (tint == tint_) return;
  tint_ = tint;
  MarkForRepaint();
}

void Graphic::MarkForRepaint() noexcept {
  PaintCounters& counters = Counters();
  ++counters.repaint;
  paintVersion_ = ++counters.serial;
}

Graphic::PaintCounters& Graphic::Counters() noexcept { return EngineContext::OfThisThread().State<PaintCounters>(); }

Color Graphic::DrawColor() const noexcept {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

}  // namespace platform

namespace platform {

void Graphic::MixSignature(std::uint64_t& hash, const void* data, std::size_t size) noexcept {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Each step depends on the hash so far, so the same values mixed in another order give another
  // signature.
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

}  // namespace platform
