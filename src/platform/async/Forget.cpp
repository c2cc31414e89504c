#include "platform/async/Forget.h"

#include <vector>

namespace platform::detail {

std::unordered_set<void*>& ForgottenFrames() {
  static std::unordered_set<void*> frames;
  return frames;
}

void DestroyForgottenFrames() noexcept {
  // Destroying one frame may finish nothing else (frames never resume here), but copy
  // first: a destroyed frame's locals may forget nothing new, yet stay defensive.
  auto& frames = ForgottenFrames();
  while (!frames.empty()) {
    std::vector<void*> batch(frames.begin(), frames.end());
    frames.clear();
    for (void* address : batch) std::coroutine_handle<>::from_address(address).destroy();
  }
}

}  // namespace platform::detail
