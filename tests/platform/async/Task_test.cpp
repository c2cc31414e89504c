/*
 * Pins down the contract between Task and CompletionSource without an engine. A task starts
 * running when called and stops at the first await that has no answer yet; answering the source
 * resumes its waiters inside that very call. The tests follow results and errors along such
 * chains, then cover repeated answers, sources that go unanswered, and waiters destroyed before
 * their turn.
 */
#include "platform/async/Task.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/async/CompletionSource.h"
#include "platform/base/Errors.h"

using platform::CompletionSource;
using platform::Task;

namespace {

Task<int> Immediate(int value) { co_return value; }

Task<int> AddOne(int value) { co_return co_await Immediate(value) + 1; }

Task<> Throws() {
  throw std::runtime_error("broken");
  // Never reached, but it makes this function a coroutine. Without it the error would leave the
  // call itself instead of being stored in the task.
  co_return;
}

Task<std::string> Rethrows() {
  co_await Throws();
  co_return "not reached";
}

// Doubling tells the waiter's result from the source's answer: 21 becomes 42.
Task<int> WaitFor(CompletionSource<int>& source) { co_return co_await source.GetTask() * 2; }

Task<int> Twice(const Task<int>& task) { co_return co_await task * 2; }

// Waits for `source`, then destroys `victim` (another waiter's task).
Task<> WaitThenDestroy(CompletionSource<int>& source, Task<int>& victim) {
  co_await source.GetTask();
  // Assigning an empty task destroys the coroutine that `victim` owned, while the source may still
  // be going through its waiters.
  victim = Task<int>();
}

}  // namespace

TEST(Task, WithNothingToWaitForIsCompleteWhenItReturns) {
  Task<int> task = AddOne(41);
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), 42);
}

TEST(Task, ErrorReachesTheAwaiter) {
  Task<std::string> task = Rethrows();
  ASSERT_TRUE(task.IsFailed());
  EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST(Task, EmptyTaskIsItsOwnError) {
  Task<int> empty;
  EXPECT_THROW(empty.Result(), platform::EmptyTaskError);
}

TEST(Task, SuspendedTaskResumesWhenItsSourceIsAnswered) {
  CompletionSource<int> source;
  Task<int> task = WaitFor(source);
  EXPECT_FALSE(task.IsDone());
  source.SetResult(21);
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), 42);
}

TEST(CompletionSource, SecondAnswerIsRefusedAndTheFirstStands) {
  CompletionSource<bool> source;
  Task<bool> task = source.GetTask();
  source.SetResult(true);
  // After the first answer the Set calls throw, while TrySetResult reports the refusal by
  // returning false.
  EXPECT_THROW(source.SetResult(false), platform::InvalidOperation);
  EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("late"))), platform::InvalidOperation);
  EXPECT_FALSE(source.TrySetResult(false));
  ASSERT_TRUE(task.IsDone());
  EXPECT_TRUE(task.Result());
  // A task taken after the answer is complete at once, with the same answer.
  EXPECT_TRUE(source.GetTask().Result());
}

TEST(CompletionSource, ExceptionReachesEveryTask) {
  CompletionSource<> source;
  Task<> first = source.GetTask();
  Task<> second = source.GetTask();
  source.SetException(std::make_exception_ptr(std::runtime_error("failed")));
  EXPECT_THROW(first.Result(), std::runtime_error);
  EXPECT_THROW(second.Result(), std::runtime_error);
}

TEST(CompletionSource, DestroyedWaiterIsNeverResumed) {
  CompletionSource<int> source;
  {
    Task<int> abandoned = WaitFor(source);
    EXPECT_FALSE(abandoned.IsDone());
  }
  Task<int> kept = WaitFor(source);
  source.SetResult(5);  // would touch the destroyed frame if it were still listed
  EXPECT_EQ(kept.Result(), 10);
}

// Copies share one answer: the waiters resume only when the last copy goes unanswered, and
// an answered source that goes changes nothing.
TEST(CompletionSource, TheLastCopyGoingUnansweredFailsItsWaiters) {
  Task<int> waiting;
  Task<int> answered;
  {
    // The optional lets the first copy be dropped at a chosen moment, while `copy` lives to the
    // end of the block.
    std::optional<CompletionSource<int>> source(std::in_place);
    waiting = source->GetTask();
    CompletionSource<int> copy = *source;
    source.reset();
    EXPECT_FALSE(waiting.IsDone()) << "a copy still holds it";
    CompletionSource<int> done;
    answered = done.GetTask();
    done.SetResult(3);
  }
  // `waiting` was never answered, so it fails once `copy` has gone; `done` had its answer, so its
  // task keeps the 3.
  ASSERT_TRUE(waiting.IsDone());
  EXPECT_THROW(waiting.Result(), platform::AbandonedCompletionError);
  EXPECT_EQ(answered.Result(), 3);
}

TEST(CompletionSource, WaiterDestroyedByAnEarlierWaiterIsSkipped) {
  CompletionSource<int> source;
  Task<int> victim;
  // The order matters: the destroyer must wait on the source before the victim does, so that it
  // runs first. It holds `victim` by reference and so sees the task assigned on the next line.
  Task<> destroyer = WaitThenDestroy(source, victim);
  victim = WaitFor(source);
  Task<int> last = WaitFor(source);
  source.SetResult(4);  // resuming the destroyed victim would touch freed memory
  EXPECT_TRUE(destroyer.IsDone());
  EXPECT_FALSE(victim.IsValid());
  ASSERT_TRUE(last.IsDone());
  EXPECT_EQ(last.Result(), 8);
}

TEST(Task, SecondAwaiterFailsAtOnceAndTheFirstStillResumes) {
  CompletionSource<int> source;
  Task<int> shared = WaitFor(source);
  Task<int> first = Twice(shared);
  // A pending task takes one awaiter. The error is stored in `second` and not thrown here, and
  // `first` keeps its place.
  Task<int> second = Twice(shared);
  ASSERT_TRUE(second.IsFailed());
  EXPECT_THROW(second.Result(), platform::TaskAlreadyAwaitedError);
  EXPECT_FALSE(first.IsDone());
  source.SetResult(5);
  ASSERT_TRUE(first.IsDone());
  // The 5 is doubled by WaitFor to 10 and by Twice to 20.
  EXPECT_EQ(first.Result(), 20);
  // A finished task may be awaited again.
  EXPECT_EQ(Twice(shared).Result(), 20);
}
