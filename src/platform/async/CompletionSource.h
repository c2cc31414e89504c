#pragma once
// CompletionSource<T>: a one-shot pending result. Its tasks complete when it is answered;
// the awaiting coroutines resume at once, inside the call that answers it. Copies share
// one result. When the last copy goes without an answer, the source is abandoned: its
// waiters resume at once, inside that destructor, with AbandonedCompletionError, so a
// wait can never be lost.
#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/Task.h"
#include "platform/base/Errors.h"

namespace platform {

// What the waiters of an abandoned completion source resume with.
class AbandonedCompletionError : public std::logic_error {
 public:
  AbandonedCompletionError()
      : std::logic_error("the pending result was abandoned: its completion source went without an answer") {}
};

template <class T = void>
class CompletionSource {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  struct State;
  struct Awaiter {
    std::shared_ptr<State> state;
    std::coroutine_handle<> waiting;
    bool await_ready() const noexcept { return state->completed; }
    void await_suspend(std::coroutine_handle<> handle) {
      waiting = handle;
      state->waiters.push_back(this);
    }
    // A frame destroyed while waiting leaves the list, so it is never resumed. `waiting`
    // is set only while the awaiter is listed.
    ~Awaiter() {
      if (waiting && state) std::erase(state->waiters, this);
    }
    decltype(auto) await_resume() {
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return T(*state->value);
    }
  };

  struct State {
    bool completed = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<Awaiter*> waiters;

    // One at a time, from the live list: a resumed waiter may destroy another waiter's
    // frame, whose awaiter then leaves the list and is skipped.
    void ResumeWaiters() {
      while (!waiters.empty()) {
        Awaiter* awaiter = waiters.front();
        waiters.erase(waiters.begin());
        std::exchange(awaiter->waiting, nullptr).resume();
      }
    }
  };

  // Shared by the copies of one source; the waiters hold the state only, so they never keep
  // an unanswered source alive.
  struct Owner {
    std::shared_ptr<State> state = std::make_shared<State>();
    Owner() = default;
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() {
      if (state->completed) return;
      state->error = std::make_exception_ptr(AbandonedCompletionError());
      state->completed = true;
      // A resumed waiter may drop the last task holding the state.
      std::shared_ptr<State> keep = state;
      keep->ResumeWaiters();
    }
  };

 public:
  CompletionSource() : owner_(std::make_shared<Owner>()) {}

  bool IsCompleted() const noexcept { return owner_->state->completed; }

  // Answers the source. A second answer throws InvalidOperation and the first stands.
  template <class U = Stored>
    requires(!std::is_void_v<T>)
  void SetResult(U&& value) {
    if (!TrySetResult(std::forward<U>(value))) throw InvalidOperation(kAlreadyCompleted);
  }
  void SetResult()
    requires std::is_void_v<T>
  {
    if (!TrySetResult()) throw InvalidOperation(kAlreadyCompleted);
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) throw InvalidOperation(kAlreadyCompleted);
  }

  // The same, answering false instead of throwing when the source is already answered.
  template <class U = Stored>
    requires(!std::is_void_v<T>)
  bool TrySetResult(U&& value) {
    if (owner_->state->completed) return false;
    owner_->state->value.emplace(std::forward<U>(value));
    return Complete();
  }
  bool TrySetResult()
    requires std::is_void_v<T>
  {
    if (owner_->state->completed) return false;
    owner_->state->value.emplace();
    return Complete();
  }
  bool TrySetException(std::exception_ptr error) {
    if (owner_->state->completed) return false;
    owner_->state->error = std::move(error);
    return Complete();
  }

  // A task that completes with the source's answer. Every call gives a task of its own;
  // all of them complete with the same answer.
  Task<T> GetTask() const { return Wait(owner_->state); }

 private:
  static constexpr const char* kAlreadyCompleted =
      "An attempt was made to transition a task to a final state when it had already completed.";

  static Task<T> Wait(std::shared_ptr<State> state) {
    // A named awaiter: g++ 12 destroys a braced temporary operand of co_await twice when
    // the frame is destroyed while suspended.
    Awaiter awaiter{std::move(state), nullptr};
    if constexpr (std::is_void_v<T>)
      co_await awaiter;
    else
      co_return co_await awaiter;
  }

  bool Complete() {
    // Keep the state alive while waiters run: one of them may drop the last source.
    std::shared_ptr<State> keep = owner_->state;
    keep->completed = true;
    keep->ResumeWaiters();
    return true;
  }

  std::shared_ptr<Owner> owner_;
};

}  // namespace platform
