#pragma once
// Forget(task): lets a task run on by itself. An error that escapes it is written to the
// log as an unhandled error and the app goes on. Tasks still pending when the engine
// shuts down are destroyed without resuming.
#include <coroutine>
#include <exception>
#include <unordered_set>
#include <utility>

#include "platform/async/Task.h"
#include "platform/core/Log.h"

namespace platform {
namespace detail {

// The frames of forgotten tasks that have not finished yet.
std::unordered_set<void*>& ForgottenFrames();
void DestroyForgottenFrames() noexcept;

struct Detached {
  struct promise_type {
    promise_type() = default;
    Detached get_return_object() noexcept {
      auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
      ForgottenFrames().insert(handle.address());
      return {};
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> handle) noexcept {
        ForgottenFrames().erase(handle.address());
        handle.destroy();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { log::UnhandledCurrent(); }
  };
};

template <class T>
Detached RunDetached(Task<T> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    log::UnhandledCurrent();
  }
}

}  // namespace detail

template <class T>
void Forget(Task<T> task) {
  if (task.IsDone()) {
    if (auto error = task.Error()) log::Unhandled(error);
    return;
  }
  detail::RunDetached(std::move(task));
}

}  // namespace platform
