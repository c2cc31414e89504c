#pragma once
// Timed waits for coroutines on the main thread.
#include <chrono>
#include <coroutine>
#include <memory>

#include "platform/async/Scheduler.h"

namespace platform {

// The current scheduler (throws std::logic_error when none is) and its frame time (0
// when none is).
Scheduler& CurrentScheduler();
double CurrentFrameTime();

class DelayAwaiter {
 public:
  explicit DelayAwaiter(double seconds) : seconds_(seconds) {}
  DelayAwaiter(const DelayAwaiter&) = delete;
  DelayAwaiter& operator=(const DelayAwaiter&) = delete;
  // A frame destroyed while it waits is never resumed.
  ~DelayAwaiter() {
    if (entry_) entry_->Cancel();
  }
  bool await_ready() const noexcept { return seconds_ <= 0; }
  void await_suspend(std::coroutine_handle<> handle) {
    entry_ = CurrentScheduler().ResumeAt(CurrentFrameTime() + seconds_, handle);
  }
  void await_resume() noexcept { entry_.reset(); }

 private:
  double seconds_;
  std::shared_ptr<Scheduler::Entry> entry_;
};

class NextFrameAwaiter {
 public:
  NextFrameAwaiter() = default;
  NextFrameAwaiter(const NextFrameAwaiter&) = delete;
  NextFrameAwaiter& operator=(const NextFrameAwaiter&) = delete;
  ~NextFrameAwaiter() {
    if (entry_) entry_->Cancel();
  }
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) { entry_ = CurrentScheduler().ResumeNextFrame(handle); }
  void await_resume() noexcept { entry_.reset(); }

 private:
  std::shared_ptr<Scheduler::Entry> entry_;
};

// Resumes on the main thread in the first frame at or after now + `duration`.
// A duration of zero or less does not suspend.
inline DelayAwaiter Delay(std::chrono::duration<double> duration) { return DelayAwaiter(duration.count()); }
inline DelayAwaiter DelaySeconds(double seconds) { return DelayAwaiter(seconds); }
// Resumes on the main thread in the next frame.
inline NextFrameAwaiter NextFrame() { return {}; }

}  // namespace platform
