/*
 * Finds where UTF-8 text may be cut and makes raw bytes fit for a single line. CleanLine comes
 * first, since the other functions expect valid UTF-8. Character boundaries come from ICU, with
 * code point boundaries as the fallback, and LimitCodePoints cuts along them.
 */
#include "platform/ui/TextBoundaries.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace platform::text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence at `at`, or 0 (overlong forms, surrogates and
// values past U+10FFFF are malformed).
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t value = 0;
  // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so they get no
  // length. The mask keeps the lead byte's share of the value.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07;
  else return 0;
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    if (!IsContinuation(byte)) return 0;
    value = (value << 6) | (byte & 0x3F);
  }
  // The least value that needs so many bytes, by length. E0 80 80 decodes to 0, below 0x800, and
  // is refused as overlong.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

std::vector<std::size_t> CodePointBoundaries(std::string_view utf8) {
  std::vector<std::size_t> out;
  for (std::size_t at = 0; at < utf8.size(); ++at)
    if (!IsContinuation(static_cast<unsigned char>(utf8[at]))) out.push_back(at);
  if (out.empty() || out.front() != 0) out.insert(out.begin(), 0);
  out.push_back(utf8.size());
  return out;
}

struct TextCloser {
  void operator()(UText* text) const { utext_close(text); }
};
struct BreakCloser {
  void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

}  // namespace

std::vector<std::size_t> CharacterBoundaries(std::string_view utf8) {
  if (utf8.empty()) return {0};
  UErrorCode status = U_ZERO_ERROR;
  // Declared before the iterator, so that the iterator reading from it is closed first.
  std::unique_ptr<UText, TextCloser> text(
      utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status));
  std::unique_ptr<UBreakIterator, BreakCloser> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  // ICU calls do nothing once `status` holds a failure, so one test covers the two opens and
  // another all three calls.
  if (U_SUCCESS(status)) ubrk_setUText(breaks.get(), text.get(), &status);
  // Without ICU's data code points still never split.
  if (U_FAILURE(status)) return CodePointBoundaries(utf8);
  std::vector<std::size_t> out;
  // Offsets over a UTF-8 UText are byte offsets.
  for (int32_t at = ubrk_first(breaks.get()); at != UBRK_DONE; at = ubrk_next(breaks.get()))
    out.push_back(static_cast<std::size_t>(at));
  // Callers rely on the last offset being the text's size, so an incomplete walk is thrown away.
  if (out.empty() || out.back() != utf8.size()) return CodePointBoundaries(utf8);
  return out;
}

std::size_t CountCodePoints(std::string_view utf8) {
  std::size_t count = 0;
  for (char byte : utf8)
    if (!IsContinuation(static_cast<unsigned char>(byte))) ++count;
  return count;
}

std::string_view LimitCodePoints(std::string_view utf8, std::size_t maxCodePoints) {
  if (CountCodePoints(utf8) <= maxCodePoints) return utf8;
  std::size_t end = 0;
  std::size_t count = 0;
  for (std::size_t boundary : CharacterBoundaries(utf8)) {
    // Counts one whole character at a time. For e, a combining accent and x with a limit of 2, the
    // boundaries 0, 3 and 4 bring the count to 0, 2 and 3, so the first 3 bytes stay. With a limit
    // of 1 nothing does.
    count += CountCodePoints(utf8.substr(end, boundary - end));
    if (count > maxCodePoints) break;
    end = boundary;
  }
  return utf8.substr(0, end);
}

std::string CleanLine(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, at);
    if (length == 0) {
      // A four-byte sequence cut off after three bytes thus gives one replacement, not three.
      out += kReplacement;
      // One replacement for the lead byte and the continuation bytes that follow it.
      ++at;
      while (at < bytes.size() && IsContinuation(static_cast<unsigned char>(bytes[at]))) ++at;
      continue;
    }
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
      // Steps onto the LF while `lead` stays CR: one space is written, and the advance below
      // passes the LF.
      if (lead == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
      if (lead == '\n' || lead == '\r' || lead == '\t') out += ' ';
    } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0) {
      // C1 controls: dropped as the C0 ones are.
    } else {
      out.append(bytes.substr(at, length));
    }
    at += length;
  }
  return out;
}

}  // namespace platform::text
