#pragma once
// The engine's log: plain lines at three levels, to the console, a log file and an
// in-memory record that tests and the script driver read.
#include <cstdint>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { Info, Warning, Error };

struct Line {
  Level level;
  std::string text;
};

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
// Writes out what the sinks hold (the log file's buffer).
void Flush();

// Writes an error that nobody caught: "Unhandled <type>: <message>" at error level.
void Unhandled(std::exception_ptr error);
// The same for the exception being handled right now (call only inside a catch block).
void UnhandledCurrent();

// Adds a log file (appended to). Safe to call again: the previous file is replaced.
// Failing to open the file is reported on the console and the log goes on without it.
// The file is rotated by size, across runs too: once it would pass `maxBytes` it becomes
// "<stem>.1<ext>" (the older ones shift up) and at most `keptFiles` old files are kept.
void OpenFile(const std::filesystem::path& file, std::size_t maxBytes = 5u << 20, std::size_t keptFiles = 3);
// The lowest level the console shows while it is enabled: Info (the default) shows every
// line, Warning only warnings and errors. The file and the in-memory record keep every line.
void SetConsoleLevel(Level lowest);
// Console output can be silenced for tests that produce many lines on purpose.
void SetConsoleEnabled(bool enabled);
bool ConsoleEnabled();

// Silences the console for its lifetime and then puts back what was there before, also
// when the scope is left by an error.
class QuietConsole {
 public:
  QuietConsole() : previous_(ConsoleEnabled()) { SetConsoleEnabled(false); }
  ~QuietConsole() { SetConsoleEnabled(previous_); }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

 private:
  bool previous_;
};

// Every line written since the last Clear, oldest first (the record is capped at the
// newest 100000 lines).
std::vector<Line> Captured();
void ClearCaptured();
// Calls `observer` with every line captured so far (oldest first), then with every line
// written from now on until RemoveObserver, missing or doubling none in between. It runs
// on the writing thread under the log's lock: it must be quick and must not log.
// Answers the token that RemoveObserver takes.
std::uint64_t AddObserver(std::function<void(const Line&)> observer);
void RemoveObserver(std::uint64_t token);
// True when some captured line contains `text`.
bool Contains(std::string_view text);

// The type name and message of an error, as the unhandled-error line shows them.
std::string Describe(std::exception_ptr error);

}  // namespace platform::log
