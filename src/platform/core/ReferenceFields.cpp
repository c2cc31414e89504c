/*
 * Turns already checked reference values into pointers to live objects and components, and into
 * event listeners. Objects narrows a field reader's resolver to one that can look things up;
 * ResolveObject and ResolveComponent then find the target by id, and ReadEventListeners builds on
 * them to bind a method. Problems leave through the resolver's Fail, which throws, so the code
 * after a Fail call relies on it not returning.
 */
#include "platform/core/ReferenceFields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform::detail {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A readable C++ type name for messages about interface references.
std::string ReadableTypeName(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
  // mangled name is used; platform::Door comes out as Door.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (name.starts_with("platform::")) name.erase(0, 10);
  return name;
}

const std::string* ComponentName(const SceneValue& reference) {
  const SceneValue* component = reference.Find("component");
  return component && component->IsString() ? &component->AsString() : nullptr;
}

}  // namespace

const ObjectResolve& Objects(const FieldResolve& resolve) {
  const auto* objects = dynamic_cast<const ObjectResolve*>(&resolve);
  if (!objects) resolve.Fail("references to objects and components cannot be read here");
  return *objects;
}

Object* ResolveObject(const SceneValue& value, const ObjectResolve& resolve) {
  if (value.IsNull()) return nullptr;
  const std::string& id = value.Find("ref")->AsString();
  Object* object = resolve.FindObject(id);
  if (!object) resolve.Fail("no object " + Quoted(id) + " in this scene");
  return object;
}

Component* ResolveComponent(const SceneValue& value, const ObjectResolve& resolve,
                            const std::function<bool(Component&)>& matches, const char* wanted) {
  const std::string& id = value.Find("ref")->AsString();
  // A named type is looked up without trying matches, so the caller must still cast the result, as
  // the Read of Ref does.
  if (const std::string* type = ComponentName(value)) {
    Component* component = resolve.FindComponent(id, *type);
    if (!component) resolve.Fail("object " + Quoted(id) + " has no component " + *type);
    return component;
  }
  Object* object = ResolveObject(value, resolve);
  if (Component* component = resolve.FirstComponent(*object, matches)) return component;
  resolve.Fail("object " + Quoted(id) + " has no component of type " + ReadableTypeName(wanted));
  return nullptr;  // not reached: Fail throws
}

void ReadEventListeners(const SceneValue& value, Event<>& event, const ObjectResolve& resolve) {
  for (const SceneValue& listener : value.AsArray()) {
    const SceneValue& target = *listener.Find("target");
    const std::string& method = listener.Find("method")->AsString();
    Component* component = nullptr;
    if (ComponentName(target)) {
      // The target names its type here, so neither the predicate nor the empty type name is used.
      component = ResolveComponent(target, resolve, [](Component&) { return true; }, "");
    } else {
      component = resolve.FirstComponentWithMethod(*ResolveObject(target, resolve), method);
      if (!component)
        resolve.Fail("object " + Quoted(target.Find("ref")->AsString()) + " has no component with a method " +
                     Quoted(method));
    }
    std::function<void()> call = resolve.MethodListener(*component, method);
    // A component chosen by type may lack the method, which shows here as an empty function.
    if (!call) resolve.Fail("component " + resolve.TypeName(*component) + " has no method " + Quoted(method));
    event.AddListener(std::move(call));
  }
}

}  // namespace platform::detail
