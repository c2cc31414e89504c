#pragma once
// DrawnFrame: what each graphic of the last frame drawn looked like (where it was, its
// clip, its paint version and the pixels it may have touched), so that the next frame can
// be drawn again only where something differs. A graphic that appeared, disappeared, moved,
// was resized or clipped anew, was repainted or changed place in the drawing order damages
// both the pixels it covered and those it covers now.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/render/DamageRegion.h"
#include "platform/ui/DrawOrder.h"

namespace platform::render {

class DrawnFrame {
 public:
  // The pixels a placed graphic may touch, cut to its clip and the screen.
  using Bounds = std::function<PixelRect(const PlacedGraphic&)>;

  // Compares `graphics` with the frame last recorded, adds the damage to `damage`, and
  // keeps `graphics` as the pending frame (bounds are asked only of graphics that differ).
  // Returns whether anything differs at all, damage or not.
  bool Compare(const std::vector<PlacedGraphic>& graphics, const Bounds& bounds, DamageRegion& damage);
  // Takes the pending frame as the one drawn.
  void Commit() { drawn_.swap(pending_); }
  // The bounds of graphics[index] of the frame drawn (committed).
  const PixelRect& BoundsAt(std::size_t index) const { return drawn_[index].bounds; }
  // Makes graphics[index] of the frame drawn count as changed at the next Compare (what it
  // drew was not final: a picture still decoding).
  void Invalidate(std::size_t index) noexcept {
    if (index < drawn_.size()) drawn_[index].paintVersion = 0;
  }
  // Forgets the frame drawn: the next Compare finds everything new.
  void Forget() noexcept { drawn_.clear(); }

 private:
  struct Entry {
    // A key only, never followed: the graphic may be gone.
    const Graphic* graphic = nullptr;
    std::uint64_t paintVersion = 0;
    Rect rect;
    Rect clip;
    bool clipped = false;
    PixelRect bounds;
  };
  static bool SameLook(const Entry& drawn, const PlacedGraphic& placed);

  std::vector<Entry> drawn_;
  std::vector<Entry> pending_;
  std::unordered_map<const Graphic*, std::size_t> index_;
  std::vector<bool> matched_;
};

}  // namespace platform::render
