#pragma once
// PointerEventData: one pointer event as handlers see it. Positions are in canvas units
// (origin lower left, y up). A handler that marks the event used stops it from going on to
// the handlers further up the hierarchy.
#include "platform/base/Math.h"

namespace platform {

class Object;

class PointerEventData {
 public:
  PointerEventData(Vec2 position, Vec2 pressPosition, Object* target)
      : position_(position), pressPosition_(pressPosition), target_(target) {}

  // Where the pointer is now, and where it went down.
  Vec2 Position() const noexcept { return position_; }
  Vec2 PressPosition() const noexcept { return pressPosition_; }
  // The raycast target that was hit (valid for the length of the call).
  Object* Target() const noexcept { return target_; }

  void Use() noexcept { used_ = true; }
  bool IsUsed() const noexcept { return used_; }

 private:
  Vec2 position_;
  Vec2 pressPosition_;
  Object* target_;
  bool used_ = false;
};

}  // namespace platform
