#include "platform/base/BoundedJson.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// One pass over the text before the parser sees it: the depth of nesting and every
// number's range, with the path of keys that leads to it. Anything else malformed is
// left to the parser, so this pass only has to stay in bounds.
class Prescan {
 public:
  Prescan(std::string_view text, const std::string& source, int maxDepth)
      : text_(text), source_(source), maxDepth_(maxDepth) {}

  void Run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      const char c = text_[i];
      if (c == '"') {
        i = String(i);
      } else if (c == '{' || c == '[') {
        if (static_cast<int>(path_.size()) >= maxDepth_)
          Fail("nesting deeper than " + std::to_string(maxDepth_) + " levels (at byte " + std::to_string(i) + ")",
               false);
        path_.push_back({c == '[', 0, {}});
        expectKey_ = c == '{';
        ++i;
      } else if (c == '}' || c == ']') {
        if (!path_.empty()) path_.pop_back();
        expectKey_ = false;
        ++i;
      } else if (c == ',') {
        if (!path_.empty()) {
          if (path_.back().array) ++path_.back().index;
          else expectKey_ = true;
        }
        ++i;
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        i = Number(i);
      } else {
        ++i;
      }
    }
  }

 private:
  struct Level {
    bool array;
    std::size_t index;
    std::string key;
  };

  std::size_t String(std::size_t start) {
    std::string value;
    std::size_t i = start + 1;
    while (i < text_.size() && text_[i] != '"') {
      if (text_[i] == '\\' && i + 1 < text_.size()) {
        value += text_[i + 1];  // close enough for naming a key in a message
        i += 2;
      } else {
        value += text_[i++];
      }
    }
    if (expectKey_ && !path_.empty() && !path_.back().array) {
      path_.back().key = value.substr(0, 80);
      expectKey_ = false;
    }
    return i + 1;
  }

  std::size_t Number(std::size_t start) {
    std::size_t i = start;
    while (i < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[i])) || text_[i] == '-' ||
                                text_[i] == '+' || text_[i] == '.' || text_[i] == 'e' || text_[i] == 'E'))
      ++i;
    const std::string number(text_.substr(start, i - start));
    if (std::isinf(std::strtod(number.c_str(), nullptr))) {
      std::string shown = number.size() > 40 ? number.substr(0, 37) + "..." : number;
      Fail("the number " + shown + " is too large (at most about 1.8e308)");
    }
    return i;
  }

  [[noreturn]] void Fail(const std::string& problem, bool withKey = true) const {
    std::string key;
    for (const Level& level : withKey ? path_ : std::vector<Level>{}) {
      if (level.array) {
        key += "[" + std::to_string(level.index) + "]";
      } else {
        if (!key.empty()) key += ".";
        key += level.key;
      }
    }
    throw BoundedInputError(source_, (key.empty() ? std::string() : "key \"" + key + "\": ") + problem);
  }

  std::string_view text_;
  const std::string& source_;
  int maxDepth_;
  std::vector<Level> path_;
  bool expectKey_ = false;
};

}  // namespace

void CheckJsonBounds(std::string_view text, const std::string& source, int maxDepth) {
  Prescan(text, source, maxDepth).Run();
}

nlohmann::json ParseBoundedJson(std::string_view text, const std::string& source, int maxDepth) {
  CheckJsonBounds(text, source, maxDepth);
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& error) {
    throw BoundedInputError(source, std::string("not valid JSON (") + error.what() + ")");
  }
}

nlohmann::json ReadBoundedJsonFile(const std::filesystem::path& file, std::size_t maxBytes, int maxDepth) {
  return ParseBoundedJson(ReadBoundedFile(file, maxBytes), file.string(), maxDepth);
}

}  // namespace platform
