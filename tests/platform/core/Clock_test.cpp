// The real clock's idle wait: it ends on a wake-up from another thread (a worker's result),
// and a wake-up that came before the wait makes it return at once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Clock.h"

namespace {

using Steady = std::chrono::steady_clock;

double SecondsSince(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

TEST(RealClockTest, AWakeUpEndsTheIdleWaitWhetherItComesDuringOrBefore) {
  platform::RealClock clock;
  clock.Advance();
  auto start = Steady::now();
  std::jthread worker([&clock] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    clock.Wake();
  });
  clock.WaitForNextFrame(platform::Clock::kNothingDue);
  EXPECT_LT(SecondsSince(start), platform::RealClock::kLongestSleep);
  worker.join();

  clock.Advance();
  clock.Wake();
  start = Steady::now();
  clock.WaitForNextFrame(platform::Clock::kNothingDue);
  EXPECT_LT(SecondsSince(start), platform::RealClock::kLongestSleep);
}

TEST(RealClockTest, AnIdleWaitGoesThroughTheInstalledWaiterAndItsWake) {
  platform::RealClock clock;
  int waits = 0;
  int wakes = 0;
  clock.SetIdleWait([&](double seconds) {
    ++waits;
    EXPECT_GT(seconds, 0);
    EXPECT_LE(seconds, platform::RealClock::kLongestSleep + 0.02);
  }, [&] { ++wakes; });
  clock.Advance();
  clock.WaitForNextFrame(platform::Clock::kNothingDue);
  EXPECT_EQ(waits, 1);
  clock.Wake();
  EXPECT_EQ(wakes, 1);
  clock.WaitForNextFrame(platform::Clock::kNothingDue);  // woken before: no wait
  EXPECT_EQ(waits, 1);
  clock.WaitForNextFrame(0);  // due at once: the next frame's turn, no idle wait
  EXPECT_EQ(waits, 1);
}

}  // namespace
