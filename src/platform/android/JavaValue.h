#pragma once
// JavaValue: one argument or result crossing the Android bridge.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/android/JavaObject.h"

namespace platform::android {

using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaObject>;
using JavaArgs = std::vector<JavaValue>;

// The Java-ish name of the kind a value holds, for messages ("String", "Object").
const char* KindName(const JavaValue& value);

}  // namespace platform::android
