/*
 * Backs the field traits with shared checks for number lists, colours, object references and event
 * listeners. Each check walks a SceneValue and ends at its first problem, because FieldCheck::Fail
 * throws; code after a test may therefore rely on what it asked. An element or member under
 * examination is pushed as a path segment, so the message points at it. NumberAt serves the
 * reading side and reports nothing, returning a fallback instead.
 */
#include "platform/scene/Fields.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/base/Errors.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform::detail {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Null when the reference names no component, which the listener check takes as leave to search
// all of the object's components.
const std::string* ComponentName(const SceneValue& reference) {
  const SceneValue* component = reference.Find("component");
  return component && component->IsString() ? &component->AsString() : nullptr;
}

}  // namespace

void CheckNumberArray(const SceneValue& value, FieldCheck& check, std::size_t count, bool optionalLast) {
  std::string wanted = optionalLast ? std::to_string(count - 1) + " or " + std::to_string(count) : std::to_string(count);
  if (!value.IsArray()) check.Fail("expected a list of " + wanted + " numbers, found " + value.KindName());
  const auto& items = value.AsArray();
  // With `count` 4 and an optional last number, three items pass (3 + 1 == 4) and two do not.
  if (items.size() != count && !(optionalLast && items.size() + 1 == count))
    check.Fail("expected a list of " + wanted + " numbers, found " + std::to_string(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].IsNumber()) {
      // Fail builds its message while the segment is still pushed; unwinding then pops it.
      FieldCheck::Scope scope(check, "[" + std::to_string(i) + "]");
      check.Fail(std::string("expected a number, found ") + items[i].KindName());
    }
}

// The fallback fills in what the file leaves out: a three-number colour has no index 3, so its
// last part becomes the 1 its traits pass.
float NumberAt(const SceneValue& value, std::size_t index, float fallback) {
  if (!value.IsArray() || index >= value.AsArray().size()) return fallback;
  const SceneValue& item = value.AsArray()[index];
  return item.IsNumber() ? static_cast<float>(item.AsNumber()) : fallback;
}

// Call it after CheckNumberArray: the kinds are not tested again here. Both ends are allowed, so 0
// and 1 pass and 1.5 fails.
void CheckUnitRange(const SceneValue& value, FieldCheck& check) {
  const auto& items = value.AsArray();
  for (std::size_t i = 0; i < items.size(); ++i) {
    double n = items[i].AsNumber();
    if (n < 0 || n > 1) {
      FieldCheck::Scope scope(check, "[" + std::to_string(i) + "]");
      std::ostringstream shown;
      shown << n;
      check.Fail("expected a number from 0 to 1, found " + shown.str());
    }
  }
}

void CheckReference(const SceneValue& value, FieldCheck& check, bool allowComponent) {
  if (value.IsNull()) return;
  const char* shape = allowComponent ? "{\"ref\": id} or {\"ref\": id, \"component\": type}" : "{\"ref\": id}";
  if (!value.IsObject()) check.Fail(std::string("expected a reference ") + shape + ", found " + value.KindName());
  // Keys come first, so a misspelt "ref" is reported as unexpected rather than as missing. A
  // "component" that is not allowed also stops here, and the block for it below needs no such
  // test.
  for (const auto& [key, member] : value.AsObject()) {
    if (key == "ref" || (key == "component" && allowComponent)) continue;
    check.Fail("unexpected " + Quoted(key) + " in a reference " + shape);
  }
  const SceneValue* ref = value.Find("ref");
  if (!ref) check.Fail(std::string("a reference needs \"ref\": ") + shape);
  if (!ref->IsString()) {
    FieldCheck::Scope scope(check, "ref");
    check.Fail(std::string("expected a text, found ") + ref->KindName());
  }
  const std::string& id = ref->AsString();
  if (!check.HasObject(id)) check.Fail("a reference to " + Quoted(id) + ", which is not an object of this file");
  if (const SceneValue* component = value.Find("component")) {
    FieldCheck::Scope scope(check, "component");
    if (!component->IsString()) check.Fail(std::string("expected a text, found ") + component->KindName());
    const std::string& type = component->AsString();
    // Asked before the object's own components, so that a mistyped type name is not reported as a
    // component the object lacks.
    if (!check.HasComponentType(type)) check.Fail("unknown component type " + Quoted(type) + " in a reference");
    if (!check.ObjectHasComponent(id, type)) check.Fail("object " + Quoted(id) + " has no component " + type);
  }
}

void CheckEventListeners(const SceneValue& value, FieldCheck& check) {
  if (!value.IsArray()) check.Fail(std::string("expected a list of listeners, found ") + value.KindName());
  const auto& listeners = value.AsArray();
  for (std::size_t i = 0; i < listeners.size(); ++i) {
    FieldCheck::Scope item(check, "[" + std::to_string(i) + "]");
    const SceneValue& listener = listeners[i];
    if (!listener.IsObject())
      check.Fail(std::string("expected {\"target\": reference, \"method\": name}, found ") + listener.KindName());
    for (const auto& [key, member] : listener.AsObject())
      if (key != "target" && key != "method") check.Fail("unexpected " + Quoted(key) + " in a listener");
    const SceneValue* target = listener.Find("target");
    const SceneValue* method = listener.Find("method");
    if (!target) check.Fail("a listener needs \"target\"");
    if (!method) check.Fail("a listener needs \"method\"");
    {
      // This scope must close before "method" is pushed, or the path would read [0].target.method
      // instead of [0].method.
      FieldCheck::Scope scope(check, "target");
      // CheckReference accepts null, but a listener has to name an object. Refusing null here also
      // guarantees the "ref" text that is read below without a test.
      if (target->IsNull()) check.Fail("expected a reference, found null");
      CheckReference(*target, check, true);
    }
    FieldCheck::Scope scope(check, "method");
    if (!method->IsString()) check.Fail(std::string("expected a text, found ") + method->KindName());
    const std::string& id = target->Find("ref")->AsString();
    const std::string* type = ComponentName(*target);
    // An empty type name lets any component of the object supply the method.
    if (!check.ObjectHasMethod(id, type ? *type : std::string_view(), method->AsString()))
      check.Fail(type ? "component " + *type + " has no method " + Quoted(method->AsString())
                      : "object " + Quoted(id) + " has no component with a method " + Quoted(method->AsString()));
  }
}

}  // namespace platform::detail
