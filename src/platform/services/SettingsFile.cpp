/*
 * Keeps settings in a map that is loaded once and written back whole. Loading is all or nothing:
 * ReadValues either returns a fully checked map or throws, and the constructor turns the throw
 * into a warning and an empty map. Set updates the map, raises changed_ and starts
 * WriteWhileChanged if no writer runs; writing_ keeps it to one writer at a time. Get reads the
 * map and never waits for the disk.
 */
#include "platform/services/SettingsFile.h"

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/async/Delay.h"
#include "platform/async/Forget.h"
#include "platform/base/BoundedJson.h"
#include "platform/base/ByteBuffer.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/services/AppPaths.h"
#include "platform/services/File.h"

namespace platform {

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

Values ReadValues(const std::filesystem::path& folder, const std::filesystem::path& file) {
  ByteBuffer bytes;
  try {
    bytes = ByteBuffer::ReadFileBeneath(folder, SettingsFile::kFileName);
  } catch (const std::system_error& error) {
    // A missing file gives an empty map without a warning; other read errors are passed on and end
    // up in the log.
    if (error.code() == std::errc::no_such_file_or_directory) return {};
    throw BoundedInputError(file.string(), error.code().message());
  }
  if (bytes.size() > SettingsFile::kMaxBytes)
    throw BoundedInputError(file.string(), "holds " + std::to_string(bytes.size()) + " bytes, more than its cap of " +
                                               std::to_string(SettingsFile::kMaxBytes));
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const nlohmann::json document = ParseBoundedJson(text, file.string(), 4);
  if (!document.is_object()) throw BoundedInputError(file.string(), "is not a JSON object of names to texts");
  if (document.size() > SettingsFile::kMaxValues)
    throw BoundedInputError(file.string(), "holds more than " + std::to_string(SettingsFile::kMaxValues) + " values");
  Values values;
  for (const auto& [key, value] : document.items()) {
    // One bad entry rejects the whole file. The entries gathered so far sit in a local map and are
    // dropped with it, so no half-read settings get out.
    if (!value.is_string() || key.size() > SettingsFile::kMaxText ||
        value.get_ref<const std::string&>().size() > SettingsFile::kMaxText)
      throw BoundedInputError(file.string(), "key \"" + key.substr(0, SettingsFile::kMaxText) +
                                                 "\": not a text of at most " + std::to_string(SettingsFile::kMaxText) +
                                                 " bytes");
    values.emplace(key, value.get<std::string>());
  }
  return values;
}

}  // namespace

// file_ is built from the member folder_, as the parameter has been moved from by then. This
// relies on folder_ being declared before file_.
SettingsFile::SettingsFile(std::filesystem::path folder) : folder_(std::move(folder)), file_(folder_ / kFileName) {
  try {
    values_ = ReadValues(folder_, file_);
  } catch (const std::exception& error) {
    log::Warning(std::string("The settings are not used, the defaults stand: ") + error.what());
  }
}

SettingsFile& SettingsFile::Of(Engine& engine) {
  return engine.GetServices().GetOrAdd<SettingsFile>(
      [] { return std::make_shared<SettingsFile>(AppPaths::PersistentDataPath()); });
}

std::string SettingsFile::Get(std::string_view key, std::string_view fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? std::string(fallback) : found->second;
}

void SettingsFile::Set(std::string_view key, std::string_view value) {
  // The same limit as in ReadValues: one longer text in the file would make the next run reject
  // all its settings.
  if (key.size() > kMaxText || value.size() > kMaxText) {
    log::Error("A setting longer than " + std::to_string(kMaxText) + " bytes is not kept: \"" +
               std::string(key.substr(0, kMaxText)) + "\"");
    return;
  }
  const auto found = values_.find(key);
  if (found != values_.end() && found->second == value) return;
  values_[std::string(key)] = std::string(value);
  changed_ = true;
  // A running writer sees changed_ when its current write ends, so starting a second one would put
  // two writes on the same file.
  if (!writing_) Forget(WriteWhileChanged());
}

// Looks again once a frame, so it completes only while frames keep running.
Task<> SettingsFile::Flushed() {
  while (writing_) co_await NextFrame();
}

std::string SettingsFile::Serialised() const {
  // Starts as an explicit object because a default json value is null, which an empty map would
  // save as "null" and ReadValues would refuse.
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values_) document[key] = value;
  // The replace handler turns invalid UTF-8 into U+FFFD; the default one would throw out of the
  // writer.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Task<> SettingsFile::WriteWhileChanged() {
  writing_ = true;
  while (changed_) {
    // Cleared before the text is made, not after the write. If Set runs three times during the
    // await, the flag is up again and one more round saves all three; clearing it afterwards would
    // lose them.
    changed_ = false;
    const std::string text = Serialised();
    try {
      co_await File::WriteAllBytesBeneathAsync(folder_, kFileName, ByteBuffer(std::vector<std::uint8_t>(text.begin(), text.end())));
    } catch (const std::exception& error) {
      // A failed write is not retried by itself; the next change writes the whole map again.
      log::Error(std::string("The settings were not saved: ") + error.what());
    }
  }
  writing_ = false;
}

}  // namespace platform
