#include "platform/core/Clock.h"

#include <algorithm>
#include <thread>

namespace platform {

RealClock::RealClock(double framesPerSecond)
    : frameLength_(std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))) {}

double RealClock::Advance() {
  now_ = std::chrono::duration<double>(Steady::now() - start_).count();
  return now_;
}

void RealClock::WaitForNextFrame(double due) {
  nextFrame_ += frameLength_;
  auto now = Steady::now();
  // After a long stall, start the cadence again rather than running frames back to back.
  if (nextFrame_ < now) nextFrame_ = now;
  // The cadence holds even while input keeps coming: no frame before the next one's turn.
  if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
  const auto dueAt = start_ + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(
                                  std::min(due, std::chrono::duration<double>(nextFrame_ - start_).count() + kLongestSleep)));
  if (dueAt > nextFrame_) {
    Idle(dueAt);
    // The frame after an idle wait starts the cadence afresh.
    nextFrame_ = Steady::now();
  }
  std::lock_guard lock(wakeMutex_);
  // Whatever woke the clock is handled by the frame that now runs.
  wakePending_ = false;
}

void RealClock::Idle(Steady::time_point until) {
  {
    std::unique_lock lock(wakeMutex_);
    // Posted after the engine looked and before this: no wait at all.
    if (wakePending_) return;
    if (!wait_) {
      woken_.wait_until(lock, until, [this] { return wakePending_; });
      return;
    }
  }
  const double seconds = std::chrono::duration<double>(until - Steady::now()).count();
  if (seconds > 0) wait_(seconds);
}

void RealClock::Wake() {
  std::lock_guard lock(wakeMutex_);
  wakePending_ = true;
  if (wake_) wake_();
  woken_.notify_all();
}

void RealClock::SetIdleWait(std::function<void(double)> wait, std::function<void()> wake) {
  std::lock_guard lock(wakeMutex_);
  wait_ = std::move(wait);
  wake_ = std::move(wake);
}

}  // namespace platform
