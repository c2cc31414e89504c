#pragma once
// JavaObject: a handle to an object on the other side of the Android bridge. On the
// desktop the objects are stand-ins that carry their class name. A default-constructed
// or released handle is null. Copies refer to the same object.
#include <memory>
#include <string>

namespace platform::android {

class JavaObject {
 public:
  JavaObject() = default;
  // A new stand-in object of class `className`.
  static JavaObject StandIn(std::string className);

  bool IsNull() const noexcept { return object_ == nullptr; }
  explicit operator bool() const noexcept { return !IsNull(); }
  // The object's class name; empty for a null handle.
  std::string ClassName() const;
  // Releases the handle; it is null afterwards. Safe to call more than once.
  void Dispose() noexcept { object_.reset(); }

  // The same object (not merely an equal one).
  friend bool operator==(const JavaObject& a, const JavaObject& b) noexcept { return a.object_ == b.object_; }

 private:
  struct Instance {
    std::string className;
  };
  std::shared_ptr<const Instance> object_;
};

}  // namespace platform::android
