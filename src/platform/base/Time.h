#pragma once
// Frame time of the running engine, in seconds.

namespace platform {

struct Time {
  // The current frame's time in seconds since start.
  static float Now();
  // The duration of the last frame in seconds.
  static float FrameDelta();
  // The current frame's number, starting at 0 before the first frame.
  static unsigned long long FrameCount();
};

}  // namespace platform
