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
  // The key of the description's translation in the string table "translations", or empty.
  // The loading screen shows that translation where the table has it, else the description;
  // the log keeps the description itself.
  virtual std::string DescriptionKey() const { return {}; }
  // Starts the operation; the task completes when it is finished. `onProgress` receives
  // the progress as a fraction from 0 to 1.
  virtual platform::Task<> Load(std::function<void(float)> onProgress) = 0;
};

}  // namespace Loading
