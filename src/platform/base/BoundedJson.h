#pragma once
// JSON from outside, parsed with bounds: nesting deeper than a limit is refused before
// any recursion, and a number too large for a double is refused with the key it stands
// under, both as BoundedInputError naming the source ("<file>: key \"fill.banner\": ...").
// Malformed JSON gets the parser's message with the source. Safe on any thread.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/base/BoundedFile.h"

namespace platform {

inline constexpr int kMaxJsonDepth = 64;

// Only the bounds of `text` (nesting and number range), for readers with a parser of
// their own; throws BoundedInputError as ParseBoundedJson does, and leaves the rest of
// what may be malformed to that parser.
void CheckJsonBounds(std::string_view text, const std::string& source, int maxDepth = kMaxJsonDepth);
// Parses `text`; `source` names it in messages.
nlohmann::json ParseBoundedJson(std::string_view text, const std::string& source, int maxDepth = kMaxJsonDepth);
// ReadBoundedFile, then ParseBoundedJson with the file's path as the source.
nlohmann::json ReadBoundedJsonFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxTextFileBytes,
                                   int maxDepth = kMaxJsonDepth);

}  // namespace platform
