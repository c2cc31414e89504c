#include "platform/core/Clock.h"

#include <thread>

#include "platform/async/MainThread.h"

namespace platform {

RealClock::RealClock(double framesPerSecond)
    : frameLength_(std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))) {}

double RealClock::Advance() {
  now_ = std::chrono::duration<double>(Steady::now() - start_).count();
  return now_;
}

void RealClock::WaitForNextFrame() {
  nextFrame_ += frameLength_;
  auto now = Steady::now();
  // After a long stall, start the cadence again rather than running frames back to back.
  if (nextFrame_ < now) nextFrame_ = now;
  double seconds = std::chrono::duration<double>(nextFrame_ - now).count();
  if (seconds <= 0) return;
  if (waiter_)
    waiter_(seconds);
  else
    std::this_thread::sleep_until(nextFrame_);
}

}  // namespace platform
