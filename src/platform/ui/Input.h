#pragma once
// Input: the state of the UI pointer in the current frame, as components read it in Update.
// Without an event system every query answers "no pointer".
#include "platform/base/Math.h"

namespace platform {

class Input {
 public:
  // The primary pointer (left mouse button or first finger) went down this frame.
  static bool GetPointerDown();
  // It came up this frame.
  static bool GetPointerUp();
  // It is held down.
  static bool GetPointer();
  // Where it is, in canvas units (origin lower left).
  static Vec2 PointerPosition();
};

}  // namespace platform
