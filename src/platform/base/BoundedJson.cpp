#include "platform/base/BoundedJson.h"

#include <iterator>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Json = nlohmann::json;

// The text's characters, noting how far the parser has read: a value's events come as soon
// as its first character is read, so that tells where a bound was broken.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    *furthest_ = ++at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** furthest_;
};

// The parser's events, checked against the limits while the key path is kept, then passed
// on to the builder.
class BoundedReader final : public nlohmann::json_sax<Json> {
 public:
  BoundedReader(std::string_view text, JsonBuilder& builder, const std::string& source, JsonLimits limits)
      : text_(text), furthest_(text.data()), builder_(builder), source_(source), limits_(limits) {}

  void Run() {
    CountingIterator first(text_.data(), &furthest_), last(text_.data() + text_.size(), &furthest_);
    if (!Json::sax_parse(first, last, this, Json::input_format_t::json, true))
      throw JsonSyntaxError(error_.empty() ? "unreadable" : error_);
  }

  bool null() override { return Scalar([&] { builder_.Null(); }); }
  bool boolean(bool value) override { return Scalar([&] { builder_.Bool(value); }); }
  bool number_integer(number_integer_t value) override { return Scalar([&] { builder_.Integer(value); }); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar([&] { builder_.Unsigned(value); }); }
  bool number_float(number_float_t value, const string_t&) override { return Scalar([&] { builder_.Number(value); }); }
  bool string(string_t& value) override { return Scalar([&] { builder_.String(std::move(value)); }); }
  bool binary(binary_t&) override { return Syntax("binary values are not JSON text"); }

  bool start_object(std::size_t) override {
    Open(false);
    builder_.StartObject();
    return true;
  }
  bool key(string_t& name) override {
    Level& level = levels_.back();
    if (limits_.uniqueMembers && !level.Named(name))
      return Syntax("the member \"" + name + "\" appears twice in " + Path(false));
    level.key = name.substr(0, kShownKey);
    builder_.Key(std::move(name));
    return true;
  }
  bool end_object() override {
    builder_.EndObject();
    return Close();
  }
  bool start_array(std::size_t) override {
    Open(true);
    builder_.StartArray();
    return true;
  }
  bool end_array() override {
    builder_.EndArray();
    return Close();
  }

  bool parse_error(std::size_t, const std::string& token, const Json::exception& error) override {
    // 406: a number the parser read as infinite.
    if (error.id == 406) {
      std::string shown = token.size() > 40 ? token.substr(0, 37) + "..." : token;
      Fail(KeyPrefix() + "the number " + shown + " is too large (at most about 1.8e308)");
    }
    return Syntax(error.what());
  }

 private:
  static constexpr std::size_t kShownKey = 80;
  static constexpr std::size_t kScanMembers = 16;
  struct Level {
    bool array = false;
    std::size_t index = 0;  // in an array: the values before the one being read
    std::string key;        // in an object: the member being read, as shown in messages
    // The member names so far: a scan is quickest for the few of most objects; past that a
    // set keeps a large object linear rather than quadratic.
    std::vector<std::string> names;
    std::unordered_set<std::string> many;

    // Notes `name`; false when the object already has it.
    bool Named(const std::string& name) {
      if (names.size() < kScanMembers) {
        for (const std::string& existing : names)
          if (existing == name) return false;
        names.push_back(name);
        return true;
      }
      if (many.empty()) many.insert(names.begin(), names.end());
      return many.insert(name).second;
    }
  };

  template <class Pass>
  bool Scalar(Pass pass) {
    pass();
    return Ended();
  }
  void Open(bool array) {
    if (static_cast<int>(levels_.size()) >= limits_.maxDepth)
      Fail("nesting deeper than " + std::to_string(limits_.maxDepth) + " levels (at byte " +
           std::to_string(furthest_ - text_.data() - 1) + ")");
    levels_.emplace_back().array = array;
  }
  bool Close() {
    levels_.pop_back();
    return Ended();
  }
  // A value has been read whole.
  bool Ended() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    return true;
  }

  // objects[2].components[0].speed; without the innermost object's key when `withKey` is
  // false (the object itself is meant).
  std::string Path(bool withKey) const {
    std::string path;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      const Level& level = levels_[i];
      if (level.array) {
        path += "[" + std::to_string(level.index) + "]";
      } else if (withKey || i + 1 < levels_.size()) {
        path += (path.empty() ? "" : ".") + level.key;
      }
    }
    return path.empty() && !withKey ? "the top-level object" : path;
  }
  std::string KeyPrefix() const {
    std::string path = Path(true);
    return path.empty() ? std::string() : "key \"" + path + "\": ";
  }
  [[noreturn]] void Fail(const std::string& problem) const { throw BoundedInputError(source_, problem); }
  bool Syntax(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  std::string_view text_;
  const char* furthest_;
  JsonBuilder& builder_;
  const std::string& source_;
  JsonLimits limits_;
  std::vector<Level> levels_;
  std::string error_;
};

// A plain JSON value; a member named twice keeps its last value, as the library's own
// parser does.
class ValueBuilder final : public JsonBuilder {
 public:
  void Null() override { Put(nullptr); }
  void Bool(bool value) override { Put(value); }
  void Integer(std::int64_t value) override { Put(value); }
  void Unsigned(std::uint64_t value) override { Put(value); }
  void Number(double value) override { Put(value); }
  void String(std::string&& value) override { Put(std::move(value)); }
  void StartObject() override { open_.push_back(&Put(Json::object())); }
  void Key(std::string&& name) override { key_ = std::move(name); }
  void EndObject() override { open_.pop_back(); }
  void StartArray() override { open_.push_back(&Put(Json::array())); }
  void EndArray() override { open_.pop_back(); }

  Json Take() { return std::move(root_); }

 private:
  // Where a value goes: no container is open while one is built, so the pointers hold.
  Json& Put(Json value) {
    if (open_.empty()) return root_ = std::move(value);
    Json& container = *open_.back();
    if (container.is_object()) return container[key_] = std::move(value);
    container.push_back(std::move(value));
    return container.back();
  }

  Json root_;
  std::vector<Json*> open_;
  std::string key_;
};

}  // namespace

void ReadBoundedJson(std::string_view text, JsonBuilder& builder, const std::string& source, JsonLimits limits) {
  BoundedReader(text, builder, source, limits).Run();
}

nlohmann::json ParseBoundedJson(std::string_view text, const std::string& source, int maxDepth) {
  ValueBuilder builder;
  try {
    ReadBoundedJson(text, builder, source, {maxDepth, false});
  } catch (const JsonSyntaxError& error) {
    throw BoundedInputError(source, std::string("not valid JSON (") + error.what() + ")");
  }
  return builder.Take();
}

nlohmann::json ReadBoundedJsonFile(const std::filesystem::path& file, std::size_t maxBytes, int maxDepth) {
  return ParseBoundedJson(ReadBoundedFile(file, maxBytes), file.string(), maxDepth);
}

}  // namespace platform
