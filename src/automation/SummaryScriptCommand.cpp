/*
 * Registers a script command that reports on a run from two sources: lists the script context has
 * gathered by then, and log lines caught by a watch. The watch is set in the prepare step, because
 * the run step comes too late to begin listening for hand-overs already logged.
 */
#include "automation/SummaryScriptCommand.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "automation/ScriptDriver.h"
#include "automation/ScriptLog.h"
#include "platform/services/DesktopOpener.h"

namespace {

// Counts every shot but names each folder once, in the order first seen: out/a.png, out/b.png and
// c.png give "3 screenshots in out, .".
std::string ScreenshotsLine(const std::vector<std::filesystem::path>& shots) {
  if (shots.empty()) return "no screenshots";
  std::vector<std::filesystem::path> folders;
  for (const auto& shot : shots) {
    // A bare file name has an empty parent path, which would print as nothing, so it is shown as
    // the current folder.
    auto folder = shot.parent_path().empty() ? std::filesystem::path(".") : shot.parent_path();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  std::string line = std::to_string(shots.size()) + (shots.size() == 1 ? " screenshot in " : " screenshots in ");
  for (std::size_t i = 0; i < folders.size(); ++i) line += (i ? ", " : "") + folders[i].string();
  return line;
}

}  // namespace

void AddSummaryScriptCommand(ScriptDriver& driver) {
  ScriptDriver::Command summary;
  summary.usage = "summary [\"TITLE\"]";
  summary.check = [](const ScriptDriver::Args& args) -> CommandResult {
    return args.size() <= 1 ? CommandResult::Passed() : CommandResult::Failed("summary takes at most a title");
  };
  // The hand-overs are watched from the run's start (the same pattern again finds the same watch).
  summary.prepare = [](ScriptContext& context, const ScriptDriver::Args&) {
    context.log->Watch(ScriptLog::Level::Info, platform::DesktopOpener::kHandedOver);
  };
  summary.run = [](ScriptContext& context, const ScriptDriver::Args& args) -> CommandResult {
    auto say = [&](const std::string& line) { ScriptDriver::WriteLine(context.out, line); };
    say(args.empty() ? std::string("Summary:") : args[0]);
    say("  " + ScreenshotsLine(context.screenshotsWritten));
    for (const auto& file : context.dataFilesFound) say("  installed: " + file.string());
    for (const auto& file : context.pictureFilesFound) say("  saved: " + file.string());
    const std::string handedOver = platform::DesktopOpener::kHandedOver;
    const std::size_t pattern = context.log->Watch(ScriptLog::Level::Info, handedOver);
    // Each turn takes one line off the watch until none is left. The line holds the pattern, since
    // that is what the watch matched, so find succeeds and only the text after it is printed.
    while (auto line = context.log->TakeNext(pattern))
      say("  handed over: " + line->substr(line->find(handedOver) + handedOver.size()));
    return CommandResult::Passed();
  };
  driver.AddCommand("summary", std::move(summary));
}
