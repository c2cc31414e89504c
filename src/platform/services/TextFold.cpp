/*
 * Prepares UTF-8 text for searching and sorting by way of ICU's UTF-16 functions. FoldForSearch
 * converts, decomposes, folds case, decomposes again, drops the accents and converts back.
 * Collator opens one ICU collator for a language and turns texts into byte keys that sort in its
 * order. ICU failures that have no fallback surface as std::runtime_error.
 */
#include "platform/services/TextFold.h"

#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <stdexcept>
#include <vector>

#include "platform/base/Log.h"

namespace platform {

namespace {

using Utf16 = std::vector<UChar>;

// Malformed bytes turn into U+FFFD instead of failing. Empty text returns early, as its data
// pointer may be null.
Utf16 ToUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // One UTF-16 unit a byte always holds the result.
  Utf16 text(utf8.size() + 1);
  u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("text is not convertible: ") + u_errorName(status));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string ToUtf8(const Utf16& text) {
  if (text.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // Three bytes a unit is the worst case: a single unit needs at most 3 bytes, and a surrogate
  // pair needs 4 for its two units, below the 6 reserved.
  std::string utf8(text.size() * 3, '\0');
  u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("text is not convertible: ") + u_errorName(status));
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

// Runs an ICU call that writes into a buffer, growing the buffer once when it was short.
template <class Call>
Utf16 Grown(std::size_t guess, Call call) {
  // The extra unit leaves room for ICU's terminator and keeps the buffer non-empty for a guess of
  // 0. `call` may run twice, so it must give the same result each time.
  Utf16 out(guess + 1);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = call(out.data(), static_cast<int32_t>(out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<std::size_t>(length) + 1);
    // ICU functions return at once when handed a failed status, so without this reset the second
    // call would do nothing. On overflow, `length` holds the size that was needed.
    status = U_ZERO_ERROR;
    length = call(out.data(), static_cast<int32_t>(out.size()), &status);
  }
  if (U_FAILURE(status)) throw std::runtime_error(std::string("text is not foldable: ") + u_errorName(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

Utf16 Decomposed(const Utf16& text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("no decomposition: ") + u_errorName(status));
  // Twice the length covers the usual accented letter, which becomes a base letter and one mark;
  // longer results make Grown try again.
  return Grown(text.size() * 2, [&](UChar* out, int32_t capacity, UErrorCode* error) {
    return unorm2_normalize(nfd, text.data(), static_cast<int32_t>(text.size()), out, capacity, error);
  });
}

}  // namespace

// Decomposing splits an accent from its letter so that it can be dropped alone: "Å" becomes A and
// U+030A, folds to a and U+030A, and ends as "a".
std::string FoldForSearch(std::string_view utf8) {
  const Utf16 decomposed = Decomposed(ToUtf16(utf8));
  const Utf16 folded = Grown(decomposed.size() * 2, [&](UChar* out, int32_t capacity, UErrorCode* error) {
    return u_strFoldCase(out, capacity, decomposed.data(), static_cast<int32_t>(decomposed.size()),
                         U_FOLD_CASE_DEFAULT, error);
  });
  // Folding may compose again ("ǰ" folds to j and a caron), so decompose once more.
  const Utf16 again = Decomposed(folded);
  Utf16 bare;
  bare.reserve(again.size());
  for (std::size_t i = 0; i < again.size();) {
    UChar32 c;
    // Moves `i` on by one unit, or by two for a surrogate pair, which is why the loop header has
    // no increment.
    U16_NEXT(again.data(), i, again.size(), c);
    // Drops just this category, so spacing and enclosing marks remain part of the text.
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    if (U_IS_BMP(c)) {
      bare.push_back(static_cast<UChar>(c));
    } else {
      // Characters above U+FFFF go back as two units: U+1F600 becomes D83D DE00.
      bare.push_back(U16_LEAD(c));
      bare.push_back(U16_TRAIL(c));
    }
  }
  return ToUtf8(bare);
}

struct Collator::State {
  UCollator* collator = nullptr;
};

Collator::Collator(std::string_view language) : state_(std::make_unique<State>()) {
  std::string locale(language);
  // ICU locale names use underscores, so "pt-BR" is looked up as "pt_BR".
  for (char& c : locale)
    if (c == '-') c = '_';
  UErrorCode status = U_ZERO_ERROR;
  state_->collator = ucol_open(locale.c_str(), &status);
  // For a language without its own rules ICU reports a warning status, which U_FAILURE does not
  // count, and root order applies without a log line. This branch handles real errors.
  if (U_FAILURE(status)) {
    log::Warning("no collation for \"" + std::string(language) + "\" (" + u_errorName(status) + "): the root order is used");
    status = U_ZERO_ERROR;
    state_->collator = ucol_open("", &status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("no root collation: ") + u_errorName(status));
  }
}

Collator::~Collator() {
  if (state_ && state_->collator) ucol_close(state_->collator);
}

std::string Collator::SortKey(std::string_view utf8) const {
  const Utf16 text = ToUtf16(utf8);
  // A first guess at the key size: 5 units get 5 * 4 + 16 = 36 bytes.
  std::string key(text.size() * 4 + 16, '\0');
  auto fill = [&] {
    return ucol_getSortKey(state_->collator, text.data(), static_cast<int32_t>(text.size()),
                           reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
  };
  int32_t length = fill();
  // ICU returns the full length even when the buffer was too small, and the content is then
  // unusable, so the key is made again at the exact size.
  if (static_cast<std::size_t>(length) > key.size()) {
    key.resize(static_cast<std::size_t>(length));
    length = fill();
  }
  // The key ends in a zero byte, which adds nothing to the order.
  key.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
  return key;
}

}  // namespace platform
