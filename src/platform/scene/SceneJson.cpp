#include "platform/scene/SceneJson.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/BoundedJson.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Builds SceneValues straight from the parser's events: one copy of the document, and
// duplicate members are seen (a DOM would silently keep only the last one).
class Builder final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return Add(SceneValue()); }
  bool boolean(bool value) override { return Add(SceneValue::Bool(value)); }
  bool number_integer(number_integer_t value) override { return Add(SceneValue::Integer(value)); }
  bool number_unsigned(number_unsigned_t value) override {
    if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
      return Add(SceneValue::Integer(static_cast<std::int64_t>(value)));
    return Add(SceneValue::Number(static_cast<double>(value)));
  }
  bool number_float(number_float_t value, const string_t&) override { return Add(SceneValue::Number(value)); }
  bool string(string_t& value) override { return Add(SceneValue::String(std::move(value))); }
  bool binary(binary_t&) override { return Fail("binary values are not JSON text"); }

  bool start_object(std::size_t) override { return Open(true); }
  bool key(string_t& name) override {
    Frame& frame = stack_.back();
    // A scan is quickest for the few members of most objects; past that a set keeps a
    // large object linear rather than quadratic.
    bool twice = false;
    if (frame.members.size() < kScanMembers) {
      for (const auto& [existing, value] : frame.members)
        if (existing == name) {
          twice = true;
          break;
        }
    } else {
      if (frame.seen.empty())
        for (const auto& [existing, value] : frame.members) frame.seen.insert(existing);
      twice = !frame.seen.insert(name).second;
    }
    if (twice) return Fail("the member \"" + name + "\" appears twice in " + Where());
    frame.key = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    std::string text = error.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto tag = text.find("] "); text.starts_with("[json.") && tag != std::string::npos) text.erase(0, tag + 2);
    return Fail(text);
  }

  SceneValue TakeResult() { return std::move(result_); }
  const std::string& Error() const { return error_; }

 private:
  static constexpr std::size_t kScanMembers = 16;
  struct Frame {
    bool isObject = false;
    SceneValue::Array items;
    SceneValue::Members members;
    std::string key;
    std::unordered_set<std::string> seen;  // the member names, once there are many
  };

  bool Add(SceneValue value) {
    if (stack_.empty()) {
      result_ = std::move(value);
    } else if (Frame& frame = stack_.back(); frame.isObject) {
      frame.members.emplace_back(std::move(frame.key), std::move(value));
    } else {
      frame.items.push_back(std::move(value));
    }
    return true;
  }
  bool Open(bool isObject) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxSceneJsonDepth))
      return Fail("values nest deeper than " + std::to_string(kMaxSceneJsonDepth) + " levels at " + Where());
    stack_.push_back(Frame{isObject, {}, {}, {}, {}});
    return true;
  }
  bool Close() {
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    return Add(frame.isObject ? SceneValue::MakeObject(std::move(frame.members))
                              : SceneValue::MakeArray(std::move(frame.items)));
  }
  // The path of the value being read, for messages: objects[2].components[0].
  std::string Where() const {
    std::string path;
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      const Frame& frame = stack_[i];
      if (i + 1 == stack_.size() && frame.isObject) break;
      if (frame.isObject) {
        path += (path.empty() ? "" : ".") + frame.key;
      } else {
        path += "[" + std::to_string(frame.items.size()) + "]";
      }
    }
    return path.empty() ? "the top-level object" : path;
  }
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  std::vector<Frame> stack_;
  SceneValue result_;
  std::string error_;
};

}  // namespace

SceneValue ParseSceneJson(std::string_view text) {
  try {
    CheckJsonBounds(text, "", kMaxSceneJsonDepth);
  } catch (const BoundedInputError& error) {
    throw SceneFormatError(error.Problem());
  }
  Builder builder;
  bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  if (!ok) throw SceneFormatError("not valid JSON: " + (builder.Error().empty() ? "unreadable" : builder.Error()));
  return builder.TakeResult();
}

SceneValue ReadSceneJsonFile(const std::filesystem::path& file, std::size_t maxBytes) {
  std::string text;
  try {
    text = ReadBoundedFile(file, maxBytes);
  } catch (const BoundedInputError& error) {
    throw SceneFormatError(error.what());
  }
  try {
    return ParseSceneJson(text);
  } catch (const SceneFormatError& error) {
    throw SceneFormatError(file.string() + ": " + error.what());
  }
}

}  // namespace platform
