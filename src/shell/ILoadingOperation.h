#pragma once
// A step shown on the loading screen while it runs.
#include <functional>
#include <string>

#include "platform/async/Task.h"

namespace Loading {

class ILoadingOperation {
 public:
  virtual ~ILoadingOperation() = default;
  // Shown on the loading screen while the operation runs.
  virtual std::string Description() const = 0;
  // Starts the operation; the task completes when it is finished. `onProgress` receives
  // the progress as a fraction from 0 to 1.
  virtual platform::Task<> Load(std::function<void(float)> onProgress) = 0;
};

}  // namespace Loading
