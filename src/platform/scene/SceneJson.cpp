/*
 * Parses scene text into a SceneValue and reports the failures of the readers beneath it as
 * SceneFormatError. The bounded reader drives Builder token by token: open lists and objects wait
 * on a stack of frames, and a finished value goes into the innermost one or, with none open,
 * becomes the result. ReadSceneJsonFile fetches the text first and puts the file's name before a
 * parse error.
 */
#include "platform/scene/SceneJson.h"

#include <limits>
#include <string>
#include <vector>

#include "platform/base/BoundedJson.h"
#include "platform/base/Errors.h"

namespace platform {
namespace {

// Builds SceneValues straight from the bounded reader: one copy of the document, members
// in file order. The reader refuses a member named twice (a plain value would silently
// keep only the last one).
class Builder final : public JsonBuilder {
 public:
  void Null() override { Add(SceneValue()); }
  void Bool(bool value) override { Add(SceneValue::Bool(value)); }
  void Integer(std::int64_t value) override { Add(SceneValue::Integer(value)); }
  // 9223372036854775807 (2^63 - 1) still becomes an integer; from 2^63 on the value is kept as a
  // double, which may round it.
  void Unsigned(std::uint64_t value) override {
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      Add(SceneValue::Integer(static_cast<std::int64_t>(value)));
    else
      Add(SceneValue::Number(static_cast<double>(value)));
  }
  void Number(double value) override { Add(SceneValue::Number(value)); }
  void String(std::string&& value) override { Add(SceneValue::String(std::move(value))); }
  void StartObject() override { stack_.push_back(Frame{true, {}, {}, {}}); }
  void Key(std::string&& name) override { stack_.back().key = std::move(name); }
  void EndObject() override { Close(); }
  void StartArray() override { stack_.push_back(Frame{false, {}, {}, {}}); }
  void EndArray() override { Close(); }

  SceneValue TakeResult() { return std::move(result_); }

 private:
  struct Frame {
    bool isObject = false;
    SceneValue::Array items;
    SceneValue::Members members;
    std::string key;
  };

  // An object's key waits in that object's own frame, so a nested object with keys of its own does
  // not disturb it before Close adds the nested one here. Key has to come before each member's
  // value.
  void Add(SceneValue value) {
    if (stack_.empty()) {
      result_ = std::move(value);
    } else if (Frame& frame = stack_.back(); frame.isObject) {
      frame.members.emplace_back(std::move(frame.key), std::move(value));
    } else {
      frame.items.push_back(std::move(value));
    }
  }
  // The frame is popped before Add runs, so that the finished container goes into its parent and
  // not into itself.
  void Close() {
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    Add(frame.isObject ? SceneValue::MakeObject(std::move(frame.members)) : SceneValue::MakeArray(std::move(frame.items)));
  }

  std::vector<Frame> stack_;
  SceneValue result_;
};

}  // namespace

SceneValue ParseSceneJson(std::string_view text) {
  Builder builder;
  try {
    ReadBoundedJson(text, builder, "", {kMaxSceneJsonDepth, true});
  } catch (const BoundedInputError& error) {
    throw SceneFormatError(error.Problem());
  } catch (const JsonSyntaxError& error) {
    std::string message = error.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto tag = message.find("] "); message.starts_with("[json.") && tag != std::string::npos) message.erase(0, tag + 2);
    throw SceneFormatError("not valid JSON: " + message);
  }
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
