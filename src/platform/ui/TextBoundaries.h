#pragma once
// UTF-8 text as a single-line field edits it: by user-perceived characters (grapheme
// clusters, ICU's rules: "é" written as e and a combining accent, a flag, an emoji with a
// skin tone or joined by zero-width joiners are each one), never splitting a code point.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// The byte offsets where a character starts, then the text's size: {0} for "", {0, 1, 3}
// for "aé". `utf8` must be valid UTF-8 (see CleanLine).
std::vector<std::size_t> CharacterBoundaries(std::string_view utf8);

// The number of code points in valid UTF-8.
std::size_t CountCodePoints(std::string_view utf8);

// The longest start of valid UTF-8 `utf8` with at most `maxCodePoints` code points that
// ends on a character boundary.
std::string_view LimitCodePoints(std::string_view utf8, std::size_t maxCodePoints);

// `bytes` as one line of valid UTF-8: a malformed sequence becomes U+FFFD, a line break or
// tab a space (CR LF one space), other control characters are dropped.
std::string CleanLine(std::string_view bytes);

}  // namespace platform::text
