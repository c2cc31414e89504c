#pragma once
// JavaException: an error raised across the Android bridge (a class, field or method
// that does not exist, or a failure inside the called code). The message names it.
#include <stdexcept>

namespace platform::android {

class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform::android
