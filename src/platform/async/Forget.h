#pragma once
// Forget(task): lets a task run on by itself. An error that escapes it is written to the
// log as an unhandled error and the app goes on. Tasks still pending when the engine
// that was running when they were forgotten shuts down are destroyed without resuming.
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/async/ForgottenTasks.h"
#include "platform/async/Task.h"
#include "platform/base/Log.h"

namespace platform {
namespace detail {

struct Detached {
  struct promise_type {
    // The engine that was running when the task was forgotten owns the frame.
    ForgottenTasks& owner = CurrentForgottenTasks();

    Detached get_return_object() {
      owner.Add(std::coroutine_handle<promise_type>::from_promise(*this));
      return {};
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> handle) noexcept {
        handle.promise().owner.Remove(handle);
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
