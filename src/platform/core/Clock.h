#pragma once
// Clocks drive the engine's frames. The real clock follows the wall clock and sleeps
// between frames; the manual clock steps fixed 1/60 s frames as fast as the machine
// allows, so runs on it are deterministic.
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Moves to the next frame and returns its time in seconds since start.
  virtual double Advance() = 0;
  // Called after a frame: waits until the next frame is due (no-op for the manual clock).
  virtual void WaitForNextFrame() = 0;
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
  void WaitForNextFrame() override {}
  bool IsDeterministic() const override { return true; }
  // Computed from the frame count, so that 60 frames are exactly one second.
  double Now() const override { return static_cast<double>(frames_) / 60.0; }

 private:
  std::uint64_t frames_ = 0;
};

class RealClock final : public Clock {
 public:
  explicit RealClock(double framesPerSecond = 60.0);
  double Advance() override;
  void WaitForNextFrame() override;
  bool IsDeterministic() const override { return false; }
  double Now() const override { return now_; }
  // Replaces the sleep between frames (a window waits for events instead). It receives
  // the seconds left until the next frame is due.
  void SetIdleWaiter(std::function<void(double)> waiter) { waiter_ = std::move(waiter); }

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point start_ = Steady::now();
  Steady::time_point nextFrame_ = start_;
  Steady::duration frameLength_;
  double now_ = 0;
  std::function<void(double)> waiter_;
};

}  // namespace platform
