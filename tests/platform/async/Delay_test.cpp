/*
 * Tests waiting in coroutines against an engine whose clock moves only as the test runs frames, 60
 * to the second. Delays, next-frame waits and background work all resume their tasks from inside a
 * frame. The helpers write down what happened, and the tests then compare order, time and thread.
 */
#include "platform/async/Delay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "platform/async/Background.h"
#include "platform/async/Forget.h"
#include "platform/async/Task.h"
#include "platform/base/Log.h"

using namespace std::chrono_literals;
using platform::Task;

namespace {

class DelayTest : public testsupport::EngineTest {};

// The vectors are held by reference across the wait, so they must outlive the task.
Task<> Record(std::vector<int>& order, std::vector<double>& times, std::chrono::milliseconds wait, int id) {
  co_await platform::Delay(wait);
  order.push_back(id);
  times.push_back(platform::Engine::Current().Now());
}

Task<> FailLater() {
  // The wait makes the error come out of a later frame and not out of the call that starts the
  // task.
  co_await platform::Delay(10ms);
  throw std::runtime_error("escaped");
}

Task<> CountFrames(int& resumed) {
  co_await platform::NextFrame();
  ++resumed;
  co_await platform::NextFrame();
  ++resumed;
}

Task<std::thread::id> ThreadAfterDelay() {
  co_await platform::Delay(1ms);
  co_return std::this_thread::get_id();
}

}  // namespace

TEST_F(DelayTest, ResumesInTheFirstFrameAtOrAfterTheDeadlineInOrderOfDeadlines) {
  std::vector<int> order;
  std::vector<double> times;
  // Started out of order, so that ids 1, 2, 3 can come only from sorting by deadline and not by
  // start.
  auto late = Record(order, times, 1000ms, 3);
  auto early = Record(order, times, 20ms, 1);
  auto middle = Record(order, times, 500ms, 2);
  EXPECT_TRUE(order.empty());
  Engine().RunFor(1.0);
  ASSERT_EQ(order, (std::vector<int>{1, 2, 3}));
  // 20 ms falls between frames 1 (16.7 ms) and 2 (33.3 ms); 500 ms and 1 s fall on frames.
  EXPECT_DOUBLE_EQ(times[0], 2.0 / 60.0);
  EXPECT_DOUBLE_EQ(times[1], 30.0 / 60.0);
  EXPECT_DOUBLE_EQ(times[2], 1.0);
}

TEST_F(DelayTest, NextFrameNeverResumesInTheFrameThatScheduledIt) {
  int resumed = 0;
  auto task = CountFrames(resumed);
  // This frame resumes the first wait, which then schedules the second. If that one ran in the
  // same frame too, the count would be 2 here.
  Engine().RunFrame();
  EXPECT_EQ(resumed, 1);
  Engine().RunFrame();
  EXPECT_EQ(resumed, 2);
}

TEST_F(DelayTest, ResumesOnTheMainThread) {
  auto task = ThreadAfterDelay();
  Engine().RunFrames(2);
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), std::this_thread::get_id());
}

TEST_F(DelayTest, ForgetLogsAnEscapingErrorAndTheEngineGoesOn) {
  platform::Forget(FailLater());
  std::vector<int> order;
  std::vector<double> times;
  // Its deadline, 100 ms, lies after the error at 10 ms, so its resuming shows that frames still
  // run.
  auto after = Record(order, times, 100ms, 7);
  Engine().RunFor(0.2);
  EXPECT_TRUE(platform::log::Contains("Unhandled std::runtime_error: escaped"));
  EXPECT_EQ(order, std::vector<int>{7});
}

TEST_F(DelayTest, BackgroundWorkCompletesOnTheMainThreadWithinAFrame) {
  auto task = platform::RunInBackground([] { return std::this_thread::get_id(); });
  // Even if the worker has finished by now, the task completes only when a frame delivers the
  // result.
  EXPECT_FALSE(task.IsDone());
  Engine().RunFrame();
  ASSERT_TRUE(task.IsDone());
  EXPECT_NE(task.Result(), std::this_thread::get_id());

  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void.
  auto failing = platform::RunInBackground([]() -> int { throw std::runtime_error("disk"); });
  Engine().RunFrame();
  EXPECT_THROW(failing.Result(), std::runtime_error);
}
