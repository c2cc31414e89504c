#pragma once
// SettingsFile: the few choices the app remembers between runs (a catalogue's sort and
// category), kept in <data>/settings.json as one flat JSON object of names to texts.
//
// The file is read once, when the engine first asks for it. A missing file is a first
// run; a file that cannot be used (not a regular file, larger than kMaxBytes, not JSON,
// not an object of texts) is logged as a warning naming the file and the problem, and the
// defaults stand: a broken settings file never stops the app. Each change is written
// atomically (File::WriteAllBytesBeneath: temporary file, fsync, rename) on a worker;
// changes made while a write is under way are gathered into one more write, so the file
// always ends with the last choice. Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/async/Task.h"

namespace platform {

class Engine;

class SettingsFile {
 public:
  static constexpr std::size_t kMaxBytes = 64u << 10;
  static constexpr std::size_t kMaxValues = 256;
  static constexpr std::size_t kMaxText = 256;
  static constexpr const char* kFileName = "settings.json";

  // Reads <folder>/settings.json (see above).
  explicit SettingsFile(std::filesystem::path folder);

  // The engine's settings, in the persistent-data folder, read on first use.
  static SettingsFile& Of(Engine& engine);

  // The text stored under `key`, else `fallback`.
  std::string Get(std::string_view key, std::string_view fallback = {}) const;
  // Stores `value` under `key` and writes the file unless it already held that value. A
  // failed write is logged as an error; the value is kept for the rest of the run. Keys
  // and values longer than kMaxText are refused (logged), never written.
  void Set(std::string_view key, std::string_view value);
  // Completes once no write is under way or waiting (tests, and an orderly exit).
  Task<> Flushed();

  const std::filesystem::path& File() const { return file_; }

 private:
  Task<> WriteWhileChanged();
  std::string Serialised() const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> values_;
  bool writing_ = false;
  bool changed_ = false;
};

}  // namespace platform
