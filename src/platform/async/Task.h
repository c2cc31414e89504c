#pragma once
// Task<T>: an eagerly started coroutine with a result. A task runs on its caller's
// stack until its first real suspension, so a task with nothing to wait for is already
// complete when it returns. Awaiting a task gives its result or rethrows its error.
//
// A member coroutine of a class with `KeepAliveHandle()` (every Component) holds that
// object's memory for as long as the coroutine lives, so a task that outlives its scene
// never touches freed memory.
//
// A task has one awaiter. Awaiting a task that another coroutine already awaits fails at
// once with TaskAlreadyAwaitedError in the second awaiter (the first one still resumes);
// awaiting or reading a finished task again is fine and gives its result each time (an
// rvalue await moves the value out, so only the first of those sees it).
// To share one pending answer between several waiters, await a CompletionSource's tasks.
// A coroutine that awaits a task it does not own must not be destroyed while it waits:
// the task would resume it.
//
// Resuming an awaiter is a symmetric transfer, so a chain of a million tasks that complete
// one after another does not grow the stack, where that transfer is a tail call. g++ 12
// makes it one only in code compiled with -O2 (not -O0, not -O1) and without Address- or
// ThreadSanitizer: the claim holds in the release build and in the chain test, which is
// built that way in every build. In the debug and sanitizer builds of other code, each
// link of such a chain costs a few stack frames.
//
// NOTE: g++ 12 destroys twice a braced aggregate temporary, or a lambda with captures,
// that appears inside a co_await expression (`co_await Load(Record{...})`). Bind such a
// value to a local first: `Record record{...}; co_await Load(record);`.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace platform {

// Awaiting, or reading the result of, a task that holds no coroutine.
class EmptyTaskError : public std::logic_error {
 public:
  EmptyTaskError() : std::logic_error("awaited an empty task") {}
};

// Awaiting a task that another coroutine is already awaiting.
class TaskAlreadyAwaitedError : public std::logic_error {
 public:
  TaskAlreadyAwaitedError() : std::logic_error("the task is already awaited by another coroutine (a task has one awaiter)") {}
};

template <class T = void>
class Task;

namespace detail {

class PromiseBase {
 public:
  PromiseBase() = default;
  // Chosen for member coroutines: the implicit object parameter comes first.
  template <class Self, class... Args>
  explicit PromiseBase(Self& self, Args&...) {
    if constexpr (requires { self.KeepAliveHandle(); }) keepAlive_ = self.KeepAliveHandle();
  }

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      PromiseBase& promise = self.promise();
      // Take everything out of the frame first: releasing the keep-alive may free the
      // component that owns this task, and with it this frame.
      std::coroutine_handle<> next = std::exchange(promise.continuation_, nullptr);
      std::shared_ptr<const void> keepAlive = std::move(promise.keepAlive_);
      keepAlive.reset();
      if (next) return next;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { error_ = std::current_exception(); }

  // Throws TaskAlreadyAwaitedError when another coroutine already waits.
  void SetContinuation(std::coroutine_handle<> continuation) {
    if (continuation_) throw TaskAlreadyAwaitedError();
    continuation_ = continuation;
  }
  std::exception_ptr Error() const noexcept { return error_; }

 protected:
  void RethrowIfFailed() const {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::coroutine_handle<> continuation_;
  std::exception_ptr error_;
  std::shared_ptr<const void> keepAlive_;
};

template <class T>
class Promise final : public PromiseBase {
 public:
  using PromiseBase::PromiseBase;
  Task<T> get_return_object() noexcept;
  template <class U>
    requires std::is_convertible_v<U&&, T>
  void return_value(U&& value) noexcept(std::is_nothrow_constructible_v<T, U&&>) {
    value_.emplace(std::forward<U>(value));
  }
  T& Result() & {
    RethrowIfFailed();
    return *value_;
  }
  T&& Result() && {
    RethrowIfFailed();
    return std::move(*value_);
  }

 private:
  std::optional<T> value_;
};

template <>
class Promise<void> final : public PromiseBase {
 public:
  using PromiseBase::PromiseBase;
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
  void Result() const { RethrowIfFailed(); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;
  using value_type = T;

  Task() noexcept = default;
  explicit Task(Handle handle) noexcept : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  // Destroying an unfinished task destroys its coroutine frame: it never resumes.
  ~Task() { Reset(); }

  bool IsValid() const noexcept { return static_cast<bool>(handle_); }
  bool IsDone() const noexcept { return handle_ && handle_.done(); }
  bool IsFailed() const noexcept { return IsDone() && handle_.promise().Error() != nullptr; }
  std::exception_ptr Error() const noexcept { return IsDone() ? handle_.promise().Error() : nullptr; }

  // The result of a finished task (rethrows its error). Throws EmptyTaskError for an
  // empty task and std::logic_error for one still running.
  decltype(auto) Result() const& {
    CheckFinished();
    return handle_.promise().Result();
  }
  decltype(auto) Result() && {
    CheckFinished();
    if constexpr (std::is_void_v<T>)
      return handle_.promise().Result();
    else
      return T(std::move(handle_.promise()).Result());
  }

  auto operator co_await() const& noexcept { return Awaiter<false>{handle_}; }
  auto operator co_await() && noexcept { return Awaiter<true>{handle_}; }

 private:
  template <bool Move>
  struct Awaiter {
    Handle handle;
    bool await_ready() const noexcept { return !handle || handle.done(); }
    // Throwing here resumes the awaiting coroutine with the error at once.
    void await_suspend(std::coroutine_handle<> awaiting) { handle.promise().SetContinuation(awaiting); }
    decltype(auto) await_resume() const {
      if (!handle) throw EmptyTaskError();
      if constexpr (Move && !std::is_void_v<T>)
        return T(std::move(handle.promise()).Result());
      else
        return handle.promise().Result();
    }
  };

  void CheckFinished() const {
    if (!handle_) throw EmptyTaskError();
    if (!handle_.done()) throw std::logic_error("the task has not finished yet");
  }
  void Reset() noexcept {
    if (handle_) std::exchange(handle_, nullptr).destroy();
  }

  Handle handle_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// A task that is already complete, with a value or without.
template <class T>
Task<T> FromResult(T value) {
  co_return value;
}
inline Task<> CompletedTask() { co_return; }

}  // namespace platform
