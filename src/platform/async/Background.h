#pragma once
// RunInBackground(work): runs `work` on a platform worker and completes on the main
// thread with its result or its error.
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/async/MainThread.h"

namespace platform {

template <class F, class R = std::invoke_result_t<F>>
Task<R> RunInBackground(F work) {
  CompletionSource<R> source;
  Task<R> done = source.GetTask();
  mainthread::RunOnWorker([work = std::move(work), source]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        mainthread::Post([source]() mutable { source.TrySetResult(); });
      } else {
        auto result = std::make_shared<R>(work());
        mainthread::Post([source, result]() mutable { source.TrySetResult(std::move(*result)); });
      }
    } catch (...) {
      mainthread::Post([source, error = std::current_exception()]() mutable { source.TrySetException(error); });
    }
  });
  if constexpr (std::is_void_v<R>)
    co_await std::move(done);
  else
    co_return co_await std::move(done);
}

}  // namespace platform
