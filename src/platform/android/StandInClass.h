#pragma once
// StandInClass: what a desktop stand-in for an Android class answers: its static fields
// and its static methods, by name.
#include <functional>
#include <map>
#include <string>

#include "platform/android/JavaValue.h"

namespace platform::android {

struct StandInClass {
  using Field = std::function<JavaValue()>;
  using Method = std::function<JavaValue(const JavaArgs&)>;

  std::map<std::string, Field, std::less<>> staticFields;
  std::map<std::string, Method, std::less<>> staticMethods;
};

}  // namespace platform::android
