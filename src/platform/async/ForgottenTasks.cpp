/*
 * Finds the running engine's list of unfinished forgotten frames and empties that list at
 * shutdown.
 */
#include "platform/async/ForgottenTasks.h"

#include <stdexcept>
#include <utility>

#include "platform/base/EngineContext.h"

namespace platform {

ForgottenTasks& CurrentForgottenTasks() {
  ForgottenTasks* current = EngineContext::Current().Link<ForgottenTasks>();
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

void ForgottenTasks::DestroyAll() noexcept {
  while (!frames_.empty()) {
    // Taken afresh each round, because destroying a frame may add or remove entries and invalidate
    // a kept iterator.
    auto first = frames_.begin();
    void* address = *first;
    frames_.erase(first);
    std::coroutine_handle<>::from_address(address).destroy();
  }
}

}  // namespace platform
