#pragma once
// Authored fields: each component type (and each record type) declares its scene-file
// fields once, in a static `DescribeFields(FieldList<T>&)`. The scene loader checks a
// file against the declarations on a worker thread and writes the values into freshly
// created components on the main thread; the validator uses the same declarations.
//
// A field's C++ type picks its FieldTraits<V>, which says what the file may hold:
//   bool; integers; float/double; std::string; enumerations (any whole number);
//   Vec2/Vec3 ([x, y(, z)]); Color ([r, g, b, a]); std::vector<V> (an array);
//   records with their own DescribeFields (an object).
// Other platform parts add traits for their own types: references to objects and
// components and events naming their listeners (core/ReferenceFields.h), pictures (an
// asset path).
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Math.h"
#include "platform/scene/Authored.h"
#include "platform/scene/SceneValue.h"

namespace platform {

class ComponentRegistry;

// Worker-thread context of a scene check. Fail() throws a SceneFormatError whose message
// names the file, the object id and the field path.
class FieldCheck {
 public:
  virtual ~FieldCheck() = default;
  [[noreturn]] virtual void Fail(const std::string& problem) const = 0;
  virtual bool HasObject(std::string_view id) const = 0;
  virtual bool HasComponentType(std::string_view typeName) const = 0;
  // Whether object `id` carries a component of type `typeName` in the file. A checker
  // that cannot tell answers true, leaving the question to activation.
  virtual bool ObjectHasComponent(std::string_view /*id*/, std::string_view /*typeName*/) const { return true; }
  // Whether object `id` carries a component (of type `typeName`, or any when empty) that
  // declares `method`. A checker that cannot tell answers true.
  virtual bool ObjectHasMethod(std::string_view /*id*/, std::string_view /*typeName*/,
                               std::string_view /*method*/) const {
    return true;
  }
  // The assets folder (pictures are paths relative to it).
  virtual const std::filesystem::path& AssetsRoot() const = 0;
  // Keeps `value` alive until the checked scene has been activated (or dropped), so that
  // what the check prepared (a decoded picture) is still there when the fields are read.
  // A checker that activates nothing drops it at once.
  virtual void Keep(std::shared_ptr<const void> /*value*/) {}
  // Whether the check only validates (nothing is activated): a picture field then decodes
  // its picture fully, one at a time, and lets it go, rather than preparing it for the read.
  virtual bool OnlyValidates() const { return false; }
  // Field path segments for messages: "items", "[2]", "icon".
  virtual void PushPath(std::string segment) = 0;
  virtual void PopPath() = 0;

  // Marks `value`, a catalogue item (one record of many), as broken: `message` (a
  // SceneFormatError's text, naming the place) is reported and the scene loads without the
  // item rather than failing as a whole. A loader logs it; a validator lists it as a
  // problem. A checker that knows no items fails the file as usual.
  virtual void BrokenItem(const SceneValue& /*value*/, const std::string& message) {
    throw SceneFormatError(message);
  }
  // Runs `check` on the item `value`; a problem it finds breaks only the item. Answers
  // whether the item is sound.
  template <class Check>
  bool CheckItem(const SceneValue& value, Check&& check) {
    try {
      check();
      return true;
    } catch (const SceneFormatError& error) {
      BrokenItem(value, error.what());
      return false;
    }
  }

  class Scope {
   public:
    Scope(FieldCheck& check, std::string segment) : check_(check) { check_.PushPath(std::move(segment)); }
    ~Scope() { check_.PopPath(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FieldCheck& check_;
  };
};

// Main-thread context of a scene activation. The layer above, which holds the objects
// and components that references name, extends it to look them up.
class FieldResolve {
 public:
  virtual ~FieldResolve() = default;
  [[noreturn]] virtual void Fail(const std::string& problem) const = 0;
  virtual const ComponentRegistry& Registry() const = 0;
  virtual const std::filesystem::path& AssetsRoot() const = 0;
  // Whether the check marked `value` as a broken item (FieldCheck::BrokenItem); such a
  // value is not read, as it may not hold what its fields expect.
  virtual bool IsBroken(const SceneValue& /*value*/) const { return false; }
};

template <class V, class Enable = void>
struct FieldTraits;  // specialised per field type

template <class Owner>
class FieldList {
 public:
  struct FieldEntry {
    std::string name;
    std::string kind;  // what the file holds, for messages and the validator
    std::function<void(const SceneValue&, FieldCheck&)> check;
    std::function<void(Owner&, const SceneValue&, const FieldResolve&)> read;
  };
  struct MethodEntry {
    std::string name;
    std::function<void(Owner&)> call;
  };

  // Declares a field stored in `member` (which may belong to a base class of Owner).
  template <class V, class Base>
    requires std::is_base_of_v<Base, Owner>
  FieldList& Field(std::string name, V Base::*member) {
    fields_.push_back({std::move(name), FieldTraits<V>::Kind(),
                       [](const SceneValue& value, FieldCheck& check) { FieldTraits<V>::Check(value, check); },
                       [member](Owner& owner, const SceneValue& value, const FieldResolve& resolve) {
                         FieldTraits<V>::Read(value, static_cast<Base&>(owner).*member, resolve);
                       }});
    return *this;
  }
  // Declares a field stored in `member`, checked and read by `Traits` in place of the
  // member type's own FieldTraits (a field that its type alone does not describe).
  template <class Traits, class V, class Base>
    requires std::is_base_of_v<Base, Owner>
  FieldList& FieldWith(std::string name, V Base::*member) {
    fields_.push_back({std::move(name), Traits::Kind(),
                       [](const SceneValue& value, FieldCheck& check) { Traits::Check(value, check); },
                       [member](Owner& owner, const SceneValue& value, const FieldResolve& resolve) {
                         Traits::Read(value, static_cast<Base&>(owner).*member, resolve);
                       }});
    return *this;
  }
  // Declares a method that scene-configured events may call.
  template <class Base>
    requires std::is_base_of_v<Base, Owner>
  FieldList& Method(std::string name, void (Base::*method)()) {
    methods_.push_back({std::move(name), [method](Owner& owner) { (static_cast<Base&>(owner).*method)(); }});
    return *this;
  }
  // Takes over the fields and methods that a base class declares.
  template <class Base>
    requires std::is_base_of_v<Base, Owner>
  FieldList& Inherit() {
    FieldList<Base> base;
    Base::DescribeFields(base);
    for (const auto& field : base.Fields())
      fields_.push_back({field.name, field.kind, field.check,
                         [read = field.read](Owner& owner, const SceneValue& value, const FieldResolve& resolve) {
                           read(static_cast<Base&>(owner), value, resolve);
                         }});
    for (const auto& method : base.Methods())
      methods_.push_back({method.name, [call = method.call](Owner& owner) { call(static_cast<Base&>(owner)); }});
    return *this;
  }

  const std::vector<FieldEntry>& Fields() const noexcept { return fields_; }
  const std::vector<MethodEntry>& Methods() const noexcept { return methods_; }
  const FieldEntry* Find(std::string_view name) const {
    for (const auto& field : fields_)
      if (field.name == name) return &field;
    return nullptr;
  }

 private:
  std::vector<FieldEntry> fields_;
  std::vector<MethodEntry> methods_;
};

template <class T>
concept DescribesFields = requires(FieldList<T>& fields) { T::DescribeFields(fields); };

// ---- traits for the basic kinds ------------------------------------------------------

template <>
struct FieldTraits<bool> {
  static std::string Kind() { return "true or false"; }
  static void Check(const SceneValue& value, FieldCheck& check) {
    if (!value.IsBool()) check.Fail(std::string("expected true or false, found ") + value.KindName());
  }
  static void Read(const SceneValue& value, bool& out, const FieldResolve&) { out = value.AsBool(); }
};

template <std::integral V>
  requires(!std::is_same_v<V, bool>)
struct FieldTraits<V> {
  static std::string Kind() { return "a whole number"; }
  static void Check(const SceneValue& value, FieldCheck& check) {
    if (!value.IsInteger()) check.Fail(std::string("expected a whole number, found ") + value.KindName());
    auto n = value.AsInteger();
    if (std::cmp_less(n, std::numeric_limits<V>::min()) || std::cmp_greater(n, std::numeric_limits<V>::max()))
      check.Fail("the number " + std::to_string(n) + " is out of range");
  }
  static void Read(const SceneValue& value, V& out, const FieldResolve&) { out = static_cast<V>(value.AsInteger()); }
};

template <std::floating_point V>
struct FieldTraits<V> {
  static std::string Kind() { return "a number"; }
  static void Check(const SceneValue& value, FieldCheck& check) {
    if (!value.IsNumber()) check.Fail(std::string("expected a number, found ") + value.KindName());
  }
  static void Read(const SceneValue& value, V& out, const FieldResolve&) { out = static_cast<V>(value.AsNumber()); }
};

// Enumerations are stored as their numbers; any number of the underlying type loads.
template <class V>
  requires std::is_enum_v<V>
struct FieldTraits<V> {
  using Underlying = std::underlying_type_t<V>;
  static std::string Kind() { return "a whole number (an enumeration value)"; }
  static void Check(const SceneValue& value, FieldCheck& check) { FieldTraits<Underlying>::Check(value, check); }
  static void Read(const SceneValue& value, V& out, const FieldResolve&) {
    out = static_cast<V>(static_cast<Underlying>(value.AsInteger()));
  }
};

template <>
struct FieldTraits<std::string> {
  static std::string Kind() { return "a text"; }
  static void Check(const SceneValue& value, FieldCheck& check) {
    if (!value.IsString()) check.Fail(std::string("expected a text, found ") + value.KindName());
  }
  static void Read(const SceneValue& value, std::string& out, const FieldResolve&) { out = value.AsString(); }
};

namespace detail {
// Checks an array of exactly `count` numbers (or, with `optionalLast`, one fewer).
void CheckNumberArray(const SceneValue& value, FieldCheck& check, std::size_t count, bool optionalLast);
float NumberAt(const SceneValue& value, std::size_t index, float fallback);
// Checks that every number of a checked number array lies from 0 to 1.
void CheckUnitRange(const SceneValue& value, FieldCheck& check);
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
  static std::string Kind() { return "[x, y]"; }
  static void Check(const SceneValue& value, FieldCheck& check) { detail::CheckNumberArray(value, check, 2, false); }
  static void Read(const SceneValue& value, Vec2& out, const FieldResolve&) {
    out = {detail::NumberAt(value, 0, 0), detail::NumberAt(value, 1, 0)};
  }
};

template <>
struct FieldTraits<Vec3> {
  static std::string Kind() { return "[x, y, z]"; }
  static void Check(const SceneValue& value, FieldCheck& check) { detail::CheckNumberArray(value, check, 3, false); }
  static void Read(const SceneValue& value, Vec3& out, const FieldResolve&) {
    out = {detail::NumberAt(value, 0, 0), detail::NumberAt(value, 1, 0), detail::NumberAt(value, 2, 0)};
  }
};

// [r, g, b] or [r, g, b, a], each from 0 to 1.
template <>
struct FieldTraits<Color> {
  static std::string Kind() { return "[r, g, b, a]"; }
  static void Check(const SceneValue& value, FieldCheck& check) {
    detail::CheckNumberArray(value, check, 4, true);
    detail::CheckUnitRange(value, check);
  }
  static void Read(const SceneValue& value, Color& out, const FieldResolve&) {
    out = {detail::NumberAt(value, 0, 1), detail::NumberAt(value, 1, 1), detail::NumberAt(value, 2, 1),
           detail::NumberAt(value, 3, 1)};
  }
};

template <class V>
struct FieldTraits<std::vector<V>> {
  static std::string Kind() { return "a list of " + FieldTraits<V>::Kind(); }
  static void Check(const SceneValue& value, FieldCheck& check) {
    if (!value.IsArray()) check.Fail(std::string("expected a list, found ") + value.KindName());
    for (std::size_t i = 0; i < value.AsArray().size(); ++i) {
      FieldCheck::Scope scope(check, "[" + std::to_string(i) + "]");
      FieldTraits<V>::Check(value.AsArray()[i], check);
    }
  }
  static void Read(const SceneValue& value, std::vector<V>& out, const FieldResolve& resolve) {
    out.clear();
    out.resize(value.AsArray().size());
    for (std::size_t i = 0; i < out.size(); ++i) FieldTraits<V>::Read(value.AsArray()[i], out[i], resolve);
  }
};

namespace detail {
// Checks {"ref": "id"} or {"ref": "id", "component": "Type"} (or null).
void CheckReference(const SceneValue& value, FieldCheck& check, bool allowComponent);
// Checks an array of {"target": reference, "method": name}.
void CheckEventListeners(const SceneValue& value, FieldCheck& check);
}  // namespace detail

// Records: plain data types with their own DescribeFields, stored as an object.
template <class R>
  requires DescribesFields<R> && (!std::is_base_of_v<Authored, R>)
struct FieldTraits<R> {
  static std::string Kind() { return "an object"; }
  static void Check(const SceneValue& value, FieldCheck& check) {
    if (!value.IsObject()) check.Fail(std::string("expected an object, found ") + value.KindName());
    const FieldList<R>& fields = List();
    for (const auto& [name, member] : value.AsObject()) {
      FieldCheck::Scope scope(check, name);
      const auto* field = fields.Find(name);
      if (!field) check.Fail("unknown field");
      field->check(member, check);
    }
  }
  static void Read(const SceneValue& value, R& out, const FieldResolve& resolve) {
    const FieldList<R>& fields = List();
    for (const auto& [name, member] : value.AsObject())
      if (const auto* field = fields.Find(name)) field->read(out, member, resolve);
  }
  static const FieldList<R>& List() {
    static const FieldList<R> list = [] {
      FieldList<R> fields;
      R::DescribeFields(fields);
      return fields;
    }();
    return list;
  }
};

}  // namespace platform
