#include "platform/android/JavaObject.h"

#include "platform/android/JavaValue.h"

namespace platform::android {

JavaObject JavaObject::StandIn(std::string className) {
  JavaObject object;
  object.object_ = std::make_shared<const Instance>(Instance{std::move(className)});
  return object;
}

std::string JavaObject::ClassName() const { return object_ ? object_->className : std::string(); }

const char* KindName(const JavaValue& value) {
  // Indexed by the variant's alternative, so the order must match JavaValue's: index 6 is
  // std::string, "String".
  static constexpr const char* kNames[] = {"void", "boolean", "int", "long", "float", "double", "String", "Object"};
  return kNames[value.index()];
}

}  // namespace platform::android
