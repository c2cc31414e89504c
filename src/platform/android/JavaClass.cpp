#include "platform/android/JavaClass.h"

#include "platform/android/JavaClassRegistry.h"

namespace platform::android {

JavaClass::JavaClass(std::string name) : name_(std::move(name)) {
  JavaClassRegistry& registry = JavaClassRegistry::Global();
  // Checked before HandleOpened: a throwing constructor runs no destructor, so the opening would
  // never be matched by a release.
  if (!registry.Find(name_)) throw JavaException("java.lang.ClassNotFoundException: " + name_);
  registry.HandleOpened(name_);
  registry_ = registry.weak_from_this();
}

// The source is left marked as disposed, so only the new handle reports the release.
JavaClass::JavaClass(JavaClass&& other) noexcept
    : name_(std::move(other.name_)),
      registry_(std::move(other.registry_)),
      disposed_(std::exchange(other.disposed_, true)) {}

JavaClass& JavaClass::operator=(JavaClass&& other) noexcept {
  if (this != &other) {
    // Must come before the name is replaced, since the release is reported under the old name.
    Dispose();
    name_ = std::move(other.name_);
    registry_ = std::move(other.registry_);
    disposed_ = std::exchange(other.disposed_, true);
  }
  return *this;
}

JavaClass::~JavaClass() { Dispose(); }

void JavaClass::Dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  if (auto registry = registry_.lock()) registry->HandleReleased(name_);
}

std::shared_ptr<JavaClassRegistry> JavaClass::Registry() const {
  if (disposed_) throw JavaException("the handle to the class " + name_ + " has been released");
  auto registry = registry_.lock();
  if (!registry) throw JavaException("the handle to the class " + name_ + " outlived the engine that made it");
  return registry;
}

JavaValue JavaClass::GetStaticValue(const std::string& field) const {
  auto standIn = Registry()->Find(name_);
  auto found = standIn ? standIn->staticFields.find(field) : decltype(standIn->staticFields.end()){};
  if (!standIn || found == standIn->staticFields.end())
    throw JavaException("java.lang.NoSuchFieldError: no static field \"" + field + "\" in class " + name_);
  return found->second();
}

JavaValue JavaClass::CallStaticWith(const std::string& method, const JavaArgs& args) const {
  auto standIn = Registry()->Find(name_);
  auto found = standIn ? standIn->staticMethods.find(method) : decltype(standIn->staticMethods.end()){};
  if (!standIn || found == standIn->staticMethods.end())
    throw JavaException("java.lang.NoSuchMethodError: no static method \"" + method + "\" in class " + name_);
  return found->second(args);
}

std::string JavaClass::WrongKind(const std::string& field, const JavaValue& value) const {
  return "java.lang.NoSuchFieldError: the static field \"" + field + "\" in class " + name_ + " holds " +
         KindName(value) + ", not the kind asked for";
}

}  // namespace platform::android
