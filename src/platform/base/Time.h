#pragma once
// Frame time of the running engine, in seconds. The engine keeps its FrameTimes and
// links them into its EngineContext; with no engine current, every answer is 0. Main
// thread only.

namespace platform {

struct FrameTimes {
  double now = 0;
  double delta = 0;
  unsigned long long frame = 0;
};

struct Time {
  // The current frame's time in seconds since start.
  static float Now();
  // The duration of the last frame in seconds.
  static float FrameDelta();
  // The current frame's number, starting at 0 before the first frame.
  static unsigned long long FrameCount();
};

}  // namespace platform
