#pragma once
// ScriptDriver: runs a test script against the running app, one command a line. `#` starts
// a comment, arguments holding spaces go in double quotes (\" and \\ inside them), and an
// object path is Scene/Object/Child by names. The whole script is checked before anything
// runs: an unknown command or bad arguments stop it there, naming the line. The first
// failed expectation stops the run, printing the line number, the line and what was seen.
//
// Built-in commands: wait, frames, tap, tap-at, slide, expect-scene, expect-no-scene,
// expect-visible, expect-hidden, expect-text, expect-value, expect-log, expect-no-log,
// expect-log-count, expect-file, expect-no-file, screenshot, dump. The other commands are
// in files of their own, each adding them with AddCommand, all listed in ScriptCommands.
// Positions and rects (tap-at, dump, messages) are pixels of a screenshot at the 1920x1080
// reference size: origin top left, y down. Each line the script writes is flushed at once,
// so that it lands in order among the log's lines.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "automation/CommandResult.h"

namespace platform {
class Display;
class Engine;
}  // namespace platform
class ScriptLog;

// What commands work with while a script runs.
struct ScriptContext {
  platform::Engine& engine;
  platform::Display& display;
  std::filesystem::path data;
  std::filesystem::path pictures;
  // Where relative screenshot files go (empty: the current folder).
  std::filesystem::path screenshots;
  std::ostream& out;
  // The log as the running script sees it (set by ScriptDriver::Run).
  ScriptLog* log = nullptr;
  // What the run has shown so far, for its summary: screenshots written, and files that
  // expect-file found in the data and the pictures folder.
  std::vector<std::filesystem::path> screenshotsWritten{};
  std::vector<std::filesystem::path> dataFilesFound{};
  std::vector<std::filesystem::path> pictureFilesFound{};
};

class ScriptDriver {
 public:
  using Args = std::vector<std::string>;
  struct Command {
    // Shown in messages, e.g. "tap PATH".
    std::string usage;
    // Looks at the arguments before anything runs: failed with the problem when they are wrong.
    std::function<CommandResult(const Args&)> check;
    // Carries the command out: failed with what was seen instead of what the line expects.
    std::function<CommandResult(ScriptContext&, const Args&)> run;
    // Optional: called for each of its lines before the script's first line runs (with
    // context.log set), e.g. to watch the log for a text.
    std::function<void(ScriptContext&, const Args&)> prepare = {};
  };
  struct Line {
    int number = 0;
    std::string text;
    std::string command;
    Args args;
  };

  // Exit statuses of Run.
  static constexpr int kPassed = 0;
  static constexpr int kFailed = 1;
  static constexpr int kBadScript = 2;

  // A driver with the built-in commands.
  ScriptDriver();

  // Adds (or replaces) a command.
  void AddCommand(const std::string& name, Command command);
  bool HasCommand(const std::string& name) const { return commands_.contains(name); }

  // Reads and checks a script; on problems writes each ("FILE:LINE: problem") to `errors`
  // and answers false.
  bool Load(const std::filesystem::path& file, std::ostream& errors);
  bool LoadText(const std::string& text, const std::string& name, std::ostream& errors);
  const std::vector<Line>& Lines() const noexcept { return lines_; }

  // Runs the loaded script: kPassed, or kFailed after the first failure (written to
  // `errors`).
  int Run(ScriptContext& context, std::ostream& errors) const;

  // Splits one line into words; false (with the problem) on an unterminated quote.
  static bool Tokenize(const std::string& line, Args& words, std::string& problem);

  // Writes one line of the script's output (a newline added) and flushes it.
  static void WriteLine(std::ostream& out, const std::string& line);

 private:
  void AddBuiltInCommands();

  std::map<std::string, Command> commands_;
  std::string name_;
  std::vector<Line> lines_;
};
