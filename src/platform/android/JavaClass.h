#pragma once
// JavaClass: a handle to an Android class by name, for static field reads and static
// method calls. On the desktop the class is looked up in the JavaClassRegistry. A handle
// is released by Dispose or when it is destroyed. Main thread only.
#include <memory>
#include <string>
#include <utility>

#include "platform/android/JavaException.h"
#include "platform/android/JavaValue.h"

namespace platform::android {

class JavaClassRegistry;

class JavaClass {
 public:
  // Throws JavaException ("java.lang.ClassNotFoundException: <name>") for an unknown class.
  explicit JavaClass(std::string name);
  JavaClass(JavaClass&& other) noexcept;
  JavaClass& operator=(JavaClass&& other) noexcept;
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;
  ~JavaClass();

  const std::string& Name() const noexcept { return name_; }
  bool IsDisposed() const noexcept { return disposed_; }

  // The static field `field` as a T (JavaObject, std::string, bool or a number). Throws
  // JavaException for an unknown field or one of another kind.
  template <class T>
  T GetStatic(const std::string& field) const {
    JavaValue value = GetStaticValue(field);
    if (auto* typed = std::get_if<T>(&value)) return std::move(*typed);
    throw JavaException(WrongKind(field, value));
  }
  JavaValue GetStaticValue(const std::string& field) const;

  // Calls the static method `method` with `args`. Throws JavaException for an unknown
  // method; errors raised inside the method reach the caller as they are.
  template <class... Args>
  JavaValue CallStatic(const std::string& method, Args&&... args) const {
    return CallStaticWith(method, JavaArgs{ToValue(std::forward<Args>(args))...});
  }
  JavaValue CallStaticWith(const std::string& method, const JavaArgs& args) const;

  // Releases the handle. Safe to call more than once; using it afterwards throws.
  void Dispose() noexcept;

 private:
  static JavaValue ToValue(const char* text) { return std::string(text); }
  static JavaValue ToValue(int number) { return static_cast<std::int32_t>(number); }
  template <class V>
  static JavaValue ToValue(V&& value) {
    return JavaValue(std::forward<V>(value));
  }
  std::string WrongKind(const std::string& field, const JavaValue& value) const;
  // The registry that answers this handle; throws once released or once it is gone.
  std::shared_ptr<JavaClassRegistry> Registry() const;

  std::string name_;
  std::weak_ptr<JavaClassRegistry> registry_;
  bool disposed_ = false;
};

}  // namespace platform::android
