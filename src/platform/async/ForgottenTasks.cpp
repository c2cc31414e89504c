#include "platform/async/ForgottenTasks.h"

namespace platform {

void ForgottenTasks::DestroyAll() noexcept {
  while (!frames_.empty()) {
    auto first = frames_.begin();
    void* address = *first;
    frames_.erase(first);
    std::coroutine_handle<>::from_address(address).destroy();
  }
}

}  // namespace platform
