#pragma once
// Localization: string tables at <assets>/localization/<table>/<language>.json, each a
// flat JSON object of key to text (the i18next flat format). A lookup answers the text
// in the current language, else in English, else the marker "[missing: <table>/<key>]".
// Tables are read once, on first use, and kept; a table is a regular file of at most
// 16 MB, nested no deeper than the bounded JSON reader allows. Main thread only.
#include <stdexcept>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A string table that exists but cannot be used; the message names the file.
class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Localization {
 public:
  static constexpr const char* kFallbackLanguage = "en";

  // The text of `key` in `table`. A missing file counts as an empty table, and so does
  // one that cannot be used (malformed, too large), which is logged once as an error.
  static std::string GetLocalizedString(std::string_view table, std::string_view key);
  // The marker answered for a key found in no language.
  static std::string MissingMarker(std::string_view table, std::string_view key);

  // Selects the language: `code` when not empty, else the system locale (LC_ALL,
  // LC_MESSAGES, LANG), else English. Codes are normalised ("pt_BR.UTF-8" -> "pt-BR").
  static void SelectLanguage(std::string_view code);
  static const std::string& CurrentLanguage();
  // The language the system locale asks for, or English.
  static std::string SystemLanguage();
  // The languages that `table` has a file for, sorted.
  static std::vector<std::string> Languages(std::string_view table);
  // Of `languages`, the one `language` names: itself, else the one of the same language
  // without or with another region ("pt" -> "pt-BR", "de-AT" -> "de"); empty for none.
  static std::string Closest(std::string_view language, const std::vector<std::string>& languages);
  // "pt_BR.UTF-8@euro" -> "pt-BR"; "C" and "POSIX" -> empty.
  static std::string Normalize(std::string_view code);

  // Reads one string table file as every lookup reads it (the same size cap, nesting and
  // number limits, a text for every key), so a check can never pass what the app refuses.
  // Throws LocalizationError naming the file and what is wrong.
  using Texts = std::map<std::string, std::string, std::less<>>;
  static Texts ReadTableFile(const std::filesystem::path& file);

  // Forgets the cached tables (tests that write tables of their own).
  static void ClearCache();
};

}  // namespace platform
