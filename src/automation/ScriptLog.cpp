/*
 * Matches log lines against texts registered beforehand and hands the matches out in log order.
 * The log observer passes each line to Note, which queues it under every pattern it fits, and
 * TakeNext consumes those queues through one cursor shared by all patterns. Watch has to come
 * before Start, because a pattern added later misses the lines already noted. The mutex guards
 * this state, as lines may arrive from other threads.
 */
#include "automation/ScriptLog.h"

#include <algorithm>

namespace {
constexpr std::size_t kRecentLines = 5;
// A match is kept for messages only; a flood of long lines should not keep all of them whole.
constexpr std::size_t kKeptText = 400;
}  // namespace

ScriptLog::~ScriptLog() {
  // The observer holds `this`, so it must be gone before the members are.
  if (token_) platform::log::RemoveObserver(*token_);
}

std::size_t ScriptLog::Watch(std::optional<Level> level, const std::string& text) {
  std::lock_guard lock(mutex_);
  // An equal level and text share one number, and so one queue and one total.
  for (std::size_t i = 0; i < patterns_.size(); ++i)
    if (patterns_[i].level == level && patterns_[i].text == text) return i;
  patterns_.push_back({level, text, {}, 0});
  return patterns_.size() - 1;
}

void ScriptLog::Start() {
  if (token_) return;
  token_ = platform::log::AddObserver([this](const platform::log::Line& line) { Note(line); });
}

void ScriptLog::Note(const platform::log::Line& line) {
  std::lock_guard lock(mutex_);
  // Lines that match nothing are numbered too, so matches of different patterns compare by log
  // order.
  const std::uint64_t number = written_++;
  for (Pattern& pattern : patterns_) {
    if (pattern.level && *pattern.level != line.level) continue;
    // Searches the whole line; only the kept copy is cut, so a match beyond the cut still counts.
    if (line.text.find(pattern.text) == std::string::npos) continue;
    ++pattern.total;
    pattern.after.push_back({number, line.text.substr(0, kKeptText)});
  }
  recent_.push_back(line.text.substr(0, kKeptText));
  if (recent_.size() > kRecentLines) recent_.pop_front();
}

std::optional<std::string> ScriptLog::TakeNext(std::size_t pattern) {
  std::lock_guard lock(mutex_);
  if (pattern >= patterns_.size() || patterns_[pattern].after.empty()) return std::nullopt;
  Match match = patterns_[pattern].after.front();
  // With A matched at 3 and 9 and B at 2 and 5, taking A's 3 sets the cursor to 4: B loses 2 and
  // keeps 5. Totals stay as they were.
  cursor_ = match.number + 1;
  // Matches before the cursor can never be seen again.
  for (Pattern& other : patterns_)
    while (!other.after.empty() && other.after.front().number < cursor_) other.after.pop_front();
  return std::move(match.text);
}

std::optional<std::string> ScriptLog::PeekNext(std::size_t pattern) {
  std::lock_guard lock(mutex_);
  if (pattern >= patterns_.size() || patterns_[pattern].after.empty()) return std::nullopt;
  return patterns_[pattern].after.front().text;
}

std::uint64_t ScriptLog::Count(std::size_t pattern) {
  std::lock_guard lock(mutex_);
  return pattern < patterns_.size() ? patterns_[pattern].total : 0;
}

std::vector<std::string> ScriptLog::Recent() {
  std::lock_guard lock(mutex_);
  return {recent_.begin(), recent_.end()};
}

std::optional<ScriptLog::Level> ScriptLog::ParseLevel(const std::string& word) {
  if (word == "info") return Level::Info;
  if (word == "warning") return Level::Warning;
  if (word == "error") return Level::Error;
  return std::nullopt;
}

const char* ScriptLog::LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "unknown";
}
