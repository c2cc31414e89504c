#pragma once
// Clocks drive the engine's frames. The real clock follows the wall clock and sleeps
// between frames; the manual clock steps fixed 1/60 s frames as fast as the machine
// allows, so runs on it are deterministic.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>

namespace platform {

class Clock {
 public:
  // A `due` meaning that nothing but input or a Wake needs another frame.
  static constexpr double kNothingDue = std::numeric_limits<double>::infinity();

  virtual ~Clock() = default;
  // Moves to the next frame and returns its time in seconds since start.
  virtual double Advance() = 0;
  // Called after a frame: waits until the next frame is due. `due` is the frame time by
  // which something needs a frame (at or before the next regular frame: that frame;
  // later: then, or sooner on input or a Wake). No-op for the manual clock.
  virtual void WaitForNextFrame(double due) = 0;
  // Any thread: ends the wait in progress at once, or the next one if none is.
  virtual void Wake() {}
  // Waiting for the window between frames: `wait` waits up to the given seconds and returns
  // early on a window event; `wake` (called from any thread) makes it return. Both empty:
  // the clock sleeps by itself. Ignored by the manual clock.
  virtual void SetIdleWait(std::function<void(double)> /*wait*/, std::function<void()> /*wake*/) {}
  // Whether worker results should be awaited at each drain, for reproducible frames.
  virtual bool IsDeterministic() const = 0;
  virtual double Now() const = 0;
};

class ManualClock final : public Clock {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  double Advance() override {
    ++frames_;
    return Now();
  }
  void WaitForNextFrame(double) override {}
  bool IsDeterministic() const override { return true; }
  // Computed from the frame count, so that 60 frames are exactly one second.
  double Now() const override { return static_cast<double>(frames_) / 60.0; }

 private:
  std::uint64_t frames_ = 0;
};

// Frames come at most `framesPerSecond` a second. While nothing is due the clock sleeps
// until something is, or until input or a Wake, and never longer than kLongestSleep, so a
// wake-up that never comes costs that much delay and no more.
class RealClock final : public Clock {
 public:
  static constexpr double kLongestSleep = 0.5;

  explicit RealClock(double framesPerSecond = 60.0);
  double Advance() override;
  void WaitForNextFrame(double due) override;
  void Wake() override;
  void SetIdleWait(std::function<void(double)> wait, std::function<void()> wake) override;
  bool IsDeterministic() const override { return false; }
  double Now() const override { return now_; }

 private:
  using Steady = std::chrono::steady_clock;
  // Waits until `until` or a wake-up, whichever comes first.
  void Idle(Steady::time_point until);

  Steady::time_point start_ = Steady::now();
  Steady::time_point nextFrame_ = start_;
  Steady::duration frameLength_;
  double now_ = 0;
  std::function<void(double)> wait_;  // main thread only
  std::mutex wakeMutex_;
  std::condition_variable woken_;
  bool wakePending_ = false;
  std::function<void()> wake_;  // under wakeMutex_
};

}  // namespace platform
