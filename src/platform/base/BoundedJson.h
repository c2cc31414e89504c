#pragma once
// JSON from outside, read by one bounded reader. Nesting deeper than a limit is refused as
// it is met, before anything recurses; a number too large for a double is refused with the
// key path it stands under; both as BoundedInputError naming the source
// ("<file>: key \"fill.banner\": ..."). Text that is not JSON is a JsonSyntaxError with the
// parser's message. Safe on any thread.
//
// The reader hands each value to a JsonBuilder, so the same bounds hold for a plain JSON
// value (ParseBoundedJson) and for the scene files' values (scene/SceneJson).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/BoundedFile.h"

namespace platform {

inline constexpr int kMaxJsonDepth = 64;

// Text that does not parse as JSON (or, with uniqueMembers, an object that names a member
// twice). what() is the parser's message, or ours for a member named twice.
class JsonSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a bounded read builds, told value by value in document order. A member's value
// follows its Key.
class JsonBuilder {
 public:
  virtual ~JsonBuilder() = default;
  virtual void Null() = 0;
  virtual void Bool(bool value) = 0;
  virtual void Integer(std::int64_t value) = 0;
  virtual void Unsigned(std::uint64_t value) = 0;
  virtual void Number(double value) = 0;
  virtual void String(std::string&& value) = 0;
  virtual void StartObject() = 0;
  virtual void Key(std::string&& name) = 0;
  virtual void EndObject() = 0;
  virtual void StartArray() = 0;
  virtual void EndArray() = 0;
};

struct JsonLimits {
  int maxDepth = kMaxJsonDepth;
  // Refuse an object that names a member twice (a plain value would keep the last one).
  bool uniqueMembers = false;
};

// Reads `text` into `builder`; `source` names it in messages. Throws BoundedInputError for
// a bound broken and JsonSyntaxError for text that is not JSON; `builder` may then hold a
// part of the document.
void ReadBoundedJson(std::string_view text, JsonBuilder& builder, const std::string& source, JsonLimits limits = {});

// The document as a plain JSON value. Malformed text is a BoundedInputError too, "not
// valid JSON (<the parser's message>)".
nlohmann::json ParseBoundedJson(std::string_view text, const std::string& source, int maxDepth = kMaxJsonDepth);
// ReadBoundedFile, then ParseBoundedJson with the file's path as the source.
nlohmann::json ReadBoundedJsonFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxTextFileBytes,
                                   int maxDepth = kMaxJsonDepth);

}  // namespace platform
