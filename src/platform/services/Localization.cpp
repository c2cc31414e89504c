#include "platform/services/Localization.h"

#include <algorithm>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/base/BoundedJson.h"
#include "platform/base/EngineContext.h"
#include "platform/base/Log.h"
#include "platform/services/AppPaths.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct Table {
  std::map<std::string, std::string, std::less<>> texts;
};

// The tables are read on first use, by the main thread or a scene reader's worker; a copy of
// the state (a nested engine's) gets a lock of its own.
struct TablesLock {
  std::mutex mutex;
  TablesLock() = default;
  TablesLock(const TablesLock&) {}
  TablesLock& operator=(const TablesLock&) { return *this; }
};

struct State {
  std::string language = Localization::kFallbackLanguage;
  std::map<std::string, Table, std::less<>> tables;  // by "<table>/<language>"; entries never move
  TablesLock tablesLock;
};

// A state of the engine's context: a nested engine starts from the enclosing language and tables.
State& Get() { return EngineContext::OfThisThread().State<State>(); }

// A table that cannot be used is said once, naming the file, and counts as empty: its
// lookups go on in the next language, so one bad file never takes every label with it.
Table ReadTable(const fs::path& file) {
  Table table;
  std::error_code missing;
  if (!fs::exists(file, missing)) return table;
  try {
    table.texts = Localization::ReadTableFile(file);
  } catch (const LocalizationError& error) {
    log::Error(std::string(error.what()) + "; its texts come from the next language");
  }
  return table;
}

const Table& Load(std::string_view table, const std::string& language) {
  State& state = Get();
  std::string name = std::string(table) + "/" + language;
  std::lock_guard lock(state.tablesLock.mutex);
  auto found = state.tables.find(name);
  if (found == state.tables.end()) {
    fs::path file = AppPaths::AssetsPath() / "localization" / std::string(table) / (language + ".json");
    found = state.tables.emplace(name, ReadTable(file)).first;
  }
  return found->second;
}

// "pt-BR" looks in pt-BR, then pt, then English.
std::vector<std::string> Candidates(const std::string& language) {
  std::vector<std::string> candidates{language};
  if (auto dash = language.find('-'); dash != std::string::npos) candidates.push_back(language.substr(0, dash));
  if (candidates.back() != Localization::kFallbackLanguage) candidates.push_back(Localization::kFallbackLanguage);
  return candidates;
}

}  // namespace

Localization::Texts Localization::ReadTableFile(const fs::path& file) {
  try {
    nlohmann::json json = ReadBoundedJsonFile(file, kMaxTextFileBytes);
    if (!json.is_object()) throw LocalizationError(file.string() + ": a string table must be a JSON object of key to text");
    Texts texts;
    for (const auto& [key, value] : json.items()) {
      if (!value.is_string())
        throw LocalizationError(file.string() + ": the entry \"" + key + "\" must be a text, found " + value.type_name());
      texts.emplace(key, value.get<std::string>());
    }
    return texts;
  } catch (const LocalizationError&) {
    throw;
  } catch (const std::exception& error) {
    // Unreadable, too large, too deep, malformed or a number out of range: the message
    // names the file and, where there is one, the key.
    throw LocalizationError(std::string("string table ") + error.what());
  }
}

std::string Localization::GetLocalizedString(std::string_view table, std::string_view key) {
  for (const std::string& language : Candidates(CurrentLanguage())) {
    const Table& texts = Load(table, language);
    if (auto found = texts.texts.find(key); found != texts.texts.end()) return found->second;
  }
  return MissingMarker(table, key);
}

std::string Localization::MissingMarker(std::string_view table, std::string_view key) {
  return "[missing: " + std::string(table) + "/" + std::string(key) + "]";
}

void Localization::SelectLanguage(std::string_view code) {
  std::string language = Normalize(code);
  if (language.empty() && !code.empty() && code != "C" && code != "POSIX")
    log::Warning("Unknown language \"" + std::string(code) + "\"; using the system language");
  if (language.empty()) language = SystemLanguage();
  Get().language = language;
}

const std::string& Localization::CurrentLanguage() { return Get().language; }

std::string Localization::SystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    // The first variable that is set decides, even when it names the plain C locale.
    std::string language = Normalize(value);
    return language.empty() ? std::string(kFallbackLanguage) : language;
  }
  return kFallbackLanguage;
}

std::string Localization::Normalize(std::string_view code) {
  code = code.substr(0, code.find_first_of(".@"));
  if (code == "C" || code == "POSIX") return {};
  std::string result;
  bool region = false;
  for (char c : code) {
    auto u = static_cast<unsigned char>(c);
    if (c == '_' || c == '-') {
      if (region || result.empty()) return result;
      region = true;
      result += '-';
    } else if (std::isalnum(u)) {
      result += static_cast<char>(region ? std::toupper(u) : std::tolower(u));
    } else {
      return {};  // not a language code: a table name must never come from it
    }
  }
  if (!result.empty() && result.back() == '-') result.pop_back();
  return result;
}

std::vector<std::string> Localization::Languages(std::string_view table) {
  std::vector<std::string> languages;
  std::error_code error;
  for (fs::directory_iterator it(AppPaths::AssetsPath() / "localization" / std::string(table), error), end;
       !error && it != end; it.increment(error))
    if (it->path().extension() == ".json" && it->is_regular_file(error)) languages.push_back(it->path().stem().string());
  std::sort(languages.begin(), languages.end());
  return languages;
}

std::string Localization::Closest(std::string_view language, const std::vector<std::string>& languages) {
  auto base = [](std::string_view code) { return code.substr(0, code.find('-')); };
  for (const std::string& candidate : languages)
    if (candidate == language) return candidate;
  for (const std::string& candidate : languages)
    if (!language.empty() && base(candidate) == base(language)) return candidate;
  return {};
}

void Localization::ClearCache() {
  State& state = Get();
  std::lock_guard lock(state.tablesLock.mutex);
  state.tables.clear();
}

}  // namespace platform
