/*
 * Renders a failure as one line in braces, code first.
 */
#include "platform/adsdk/AdError.h"

namespace platform::adsdk {

std::string AdError::ToString() const {
  return "{code: " + std::to_string(code) + ", description: " + description + "}";
}

}  // namespace platform::adsdk
