/*
 * Splits the text at its first 'x' and reads width, then height, by one shared rule, so when both
 * sides are bad the width's error is thrown.
 */
#include "platform/render/WindowSize.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

namespace platform {

WindowSize ParseWindowSize(std::string_view text) {
  auto fail = [text](const std::string& why) {
    return std::invalid_argument("window size \"" + std::string(text) + "\" " + why);
  };
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) throw fail("is not WIDTHxHEIGHT, e.g. 1920x1080");
  auto side = [&](std::string_view digits) {
    int value = 0;
    const char* end = digits.data() + digits.size();
    // from_chars alone would take a minus sign; the sides are plain digits.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
      throw fail("is not WIDTHxHEIGHT, e.g. 1920x1080");
    const auto [stop, problem] = std::from_chars(digits.data(), end, value);
    // Anything left after the digits is a format error: "1920x1080x2" gives the second side
    // "1080x2", which stops at the 'x'.
    if (stop != end) throw fail("is not WIDTHxHEIGHT, e.g. 1920x1080");
    // from_chars reads past all the digits even when the number overflows int, so
    // "99999999999x720" gets here and is reported as out of range.
    if (problem != std::errc() || value < WindowSize::kMinSide || value > WindowSize::kMaxSide)
      throw fail("is out of range: each side must be " + std::to_string(WindowSize::kMinSide) + " to " +
                 std::to_string(WindowSize::kMaxSide) + " pixels");
    return value;
  };
  WindowSize size;
  size.width = side(text.substr(0, cross));
  size.height = side(text.substr(cross + 1));
  return size;
}

}  // namespace platform
