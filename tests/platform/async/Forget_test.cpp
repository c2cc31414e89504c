#include "platform/async/Forget.h"

#include <gtest/gtest.h>

#include <chrono>

#include "EngineFixture.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Delay.h"
#include "platform/async/Task.h"

using namespace std::chrono_literals;
using platform::CompletionSource;
using platform::Task;

namespace {

class ForgetTest : public testsupport::EngineTest {};

// Sets a flag when the frame that holds it is destroyed.
struct MarkOnExit {
  bool& destroyed;
  ~MarkOnExit() { destroyed = true; }
};

Task<> WaitLong(bool& resumed, bool& destroyed) {
  MarkOnExit mark{destroyed};
  co_await platform::Delay(10s);
  resumed = true;
}

// Answers `other` when its frame goes, however it goes.
struct AnswerOnExit {
  CompletionSource<>& other;
  ~AnswerOnExit() { other.TrySetResult(); }
};

Task<> Linked(CompletionSource<>& mine, CompletionSource<>& other, int& finished) {
  AnswerOnExit answer{other};
  co_await mine.GetTask();
  ++finished;
}

}  // namespace

TEST_F(ForgetTest, PendingTasksAreDestroyedWithoutResumingWhenTheirEngineStops) {
  bool resumed = false, destroyed = false;
  {
    platform::Engine inner;
    platform::Forget(WaitLong(resumed, destroyed));
    EXPECT_EQ(inner.Forgotten().Count(), 1u);
    EXPECT_EQ(Engine().Forgotten().Count(), 0u);
  }
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(resumed);
}

TEST_F(ForgetTest, AnInnerEngineStoppingLeavesTheOuterEnginesTasksRunning) {
  bool outerResumed = false, outerDestroyed = false;
  platform::Forget(WaitLong(outerResumed, outerDestroyed));
  {
    platform::Engine inner;
    bool innerResumed = false, innerDestroyed = false;
    platform::Forget(WaitLong(innerResumed, innerDestroyed));
  }
  EXPECT_FALSE(outerDestroyed);
  Engine().RunFor(10.0);
  EXPECT_TRUE(outerResumed);
  EXPECT_EQ(Engine().Forgotten().Count(), 0u);
}

// Whichever of the two is destroyed first answers the other's source, which resumes it:
// it finishes and goes by itself while the engine is destroying the batch.
TEST_F(ForgetTest, DestroyingAFrameThatResumesAnotherForgottenFrameIsSafe) {
  CompletionSource<> first, second;
  int finished = 0;
  {
    platform::Engine inner;
    platform::Forget(Linked(first, second, finished));
    platform::Forget(Linked(second, first, finished));
    ASSERT_EQ(inner.Forgotten().Count(), 2u);
  }
  EXPECT_EQ(finished, 1);
}
