#pragma once
// The authored fields that name objects and components, read on activation:
//   Ref<T> ({"ref": "id"} or {"ref": "id", "component": "Type"}, or null);
//   Event<> (an array of {"target": {"ref": ..., "component": ...}, "method": "Name"}).
// The scene layer checks their form; reading them needs the objects and components of
// the scene being activated, which ObjectResolve looks up.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"

namespace platform {

template <class T>
class Ref;

// The activation's FieldResolve, extended with the objects and components that
// references name.
class ObjectResolve : public FieldResolve {
 public:
  virtual Object* FindObject(std::string_view id) const = 0;
  // The first component on object `id` of registered type `typeName`, or null.
  virtual Component* FindComponent(std::string_view id, std::string_view typeName) const = 0;
  // The first component on `object` for which `matches` answers true, or null.
  virtual Component* FirstComponent(const Object& object, const std::function<bool(Component&)>& matches) const = 0;
  // The first component on `object` whose registered type declares `method`, or null.
  virtual Component* FirstComponentWithMethod(const Object& object, std::string_view method) const = 0;
  // A listener that calls `method` of `component` (empty when its registered type has no
  // such method). It holds the component weakly and throws MissingObject once it is gone.
  virtual std::function<void()> MethodListener(Component& component, const std::string& method) const = 0;
  // The component's type name, for messages.
  virtual std::string TypeName(const Component& component) const = 0;
};

namespace detail {
// `resolve` as an ObjectResolve; fails through it when it is none (a reader that resolves
// no references).
const ObjectResolve& Objects(const FieldResolve& resolve);
// The object a checked reference names (null for a null reference).
Object* ResolveObject(const SceneValue& value, const ObjectResolve& resolve);
// The component a checked reference names: the named type, else the first component
// that `matches`; fails when there is none.
Component* ResolveComponent(const SceneValue& value, const ObjectResolve& resolve,
                            const std::function<bool(Component&)>& matches, const char* wanted);
// Adds a listener for each configured {target, method} to `event`.
void ReadEventListeners(const SceneValue& value, Event<>& event, const ObjectResolve& resolve);
}  // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
  static std::string Kind() {
    return std::is_same_v<T, Object> ? "a reference {\"ref\": id}"
                                     : "a reference {\"ref\": id, \"component\": type}";
  }
  static void Check(const SceneValue& value, FieldCheck& check) {
    detail::CheckReference(value, check, !std::is_same_v<T, Object>);
  }
  static void Read(const SceneValue& value, Ref<T>& out, const FieldResolve& resolve) {
    if (value.IsNull()) {
      out = nullptr;
      return;
    }
    const ObjectResolve& objects = detail::Objects(resolve);
    if constexpr (std::is_same_v<T, Object>) {
      out = Ref<T>(detail::ResolveObject(value, objects));
    } else {
      Component* component = detail::ResolveComponent(
          value, objects, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }, typeid(T).name());
      T* typed = dynamic_cast<T*>(component);
      if (!typed) resolve.Fail("the referenced component is not of the field's type");
      out = Ref<T>(typed);
    }
  }
};

// An event whose listeners are configured in the scene file.
template <>
struct FieldTraits<Event<>> {
  static std::string Kind() { return "a list of {\"target\": reference, \"method\": name}"; }
  static void Check(const SceneValue& value, FieldCheck& check) { detail::CheckEventListeners(value, check); }
  static void Read(const SceneValue& value, Event<>& out, const FieldResolve& resolve) {
    detail::ReadEventListeners(value, out, detail::Objects(resolve));
  }
};

}  // namespace platform
