#pragma once
// SceneValue: a parsed value of a scene file (null, bool, integer, number, text, array or
// object), so that component field declarations never see the JSON library.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class SceneValue {
 public:
  using Array = std::vector<SceneValue>;
  using Members = std::vector<std::pair<std::string, SceneValue>>;  // in file order
  enum class Kind { Null, Bool, Integer, Number, String, Array, Object };

  SceneValue() = default;
  static SceneValue Bool(bool value) { return SceneValue(value); }
  static SceneValue Integer(std::int64_t value) { return SceneValue(value); }
  static SceneValue Number(double value) { return SceneValue(value); }
  static SceneValue String(std::string value) { return SceneValue(std::move(value)); }
  static SceneValue MakeArray(Array items) { return SceneValue(std::move(items)); }
  static SceneValue MakeObject(Members members) { return SceneValue(std::move(members)); }

  Kind GetKind() const noexcept { return static_cast<Kind>(value_.index()); }
  bool IsNull() const noexcept { return GetKind() == Kind::Null; }
  bool IsBool() const noexcept { return GetKind() == Kind::Bool; }
  bool IsInteger() const noexcept { return GetKind() == Kind::Integer; }
  // Integers count as numbers too.
  bool IsNumber() const noexcept { return GetKind() == Kind::Number || IsInteger(); }
  bool IsString() const noexcept { return GetKind() == Kind::String; }
  bool IsArray() const noexcept { return GetKind() == Kind::Array; }
  bool IsObject() const noexcept { return GetKind() == Kind::Object; }

  // Accessors assume the kind was checked.
  bool AsBool() const { return std::get<bool>(value_); }
  std::int64_t AsInteger() const { return std::get<std::int64_t>(value_); }
  double AsNumber() const { return IsInteger() ? static_cast<double>(AsInteger()) : std::get<double>(value_); }
  const std::string& AsString() const { return std::get<std::string>(value_); }
  const Array& AsArray() const { return std::get<Array>(value_); }
  const Members& AsObject() const { return std::get<Members>(value_); }

  // The member `key` of an object, or null when absent (or this is not an object).
  const SceneValue* Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [name, value] : AsObject())
      if (name == key) return &value;
    return nullptr;
  }

  // A short description of the kind, for error messages ("a number", "an object").
  const char* KindName() const noexcept;

 private:
  template <class V>
  explicit SceneValue(V value) : value_(std::move(value)) {}
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Members> value_;
};

}  // namespace platform
