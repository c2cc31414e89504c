#pragma once
// ScriptLog: what a running script knows of the log. The script's log expectations name
// their texts before the run, so the lines that match each are noted as they are written,
// numbered over the whole run. That keeps the expectation cursor and the counts right
// however long the run is, and memory grows only with the matching lines: the engine's
// own in-memory record is capped and would shift under an index.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"

class ScriptLog {
 public:
  using Level = platform::log::Level;

  ScriptLog() = default;
  ScriptLog(const ScriptLog&) = delete;
  ScriptLog& operator=(const ScriptLog&) = delete;
  ~ScriptLog();

  // Notes the lines holding `text` (at `level` only, when given) from Start on, the
  // lines captured before it included. Answers the pattern's number; call before Start.
  std::size_t Watch(std::optional<Level> level, const std::string& text);
  // Begins observing the log.
  void Start();

  // The first line of `pattern` after the cursor, moving the cursor past it; none when
  // there is none.
  std::optional<std::string> TakeNext(std::size_t pattern);
  // The first line of `pattern` after the cursor, leaving the cursor.
  std::optional<std::string> PeekNext(std::size_t pattern);
  // How many lines of the whole run matched `pattern`.
  std::uint64_t Count(std::size_t pattern);
  // The newest few lines, oldest first (for messages).
  std::vector<std::string> Recent();

  // "info", "warning", "error".
  static std::optional<Level> ParseLevel(const std::string& word);
  static const char* LevelName(Level level);

 private:
  struct Match {
    std::uint64_t number;
    std::string text;
  };
  struct Pattern {
    std::optional<Level> level;
    std::string text;
    std::deque<Match> after;  // matches at or after the cursor
    std::uint64_t total = 0;
  };
  void Note(const platform::log::Line& line);

  std::mutex mutex_;
  std::vector<Pattern> patterns_;
  std::deque<std::string> recent_;
  std::uint64_t written_ = 0;  // lines seen; the next line's number
  std::uint64_t cursor_ = 0;   // lines numbered below it have been passed by expect-log
  std::optional<std::uint64_t> token_;
};
