#include "platform/services/DesktopOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/services/NoticeTexts.h"

extern char** environ;

namespace platform {
namespace {

constexpr int kCouldNotRun = 127;
constexpr int kNotExecutable = 126;
// The desktop opener's own codes: the file does not exist; no tool can open it.
constexpr int kNoSuchFile = 2;
constexpr int kNoTool = 3;
// How long a worker watches the child for a failure before it counts as opened.
constexpr auto kWatchFor = std::chrono::seconds(3);
constexpr auto kPollEvery = std::chrono::milliseconds(5);

bool IsUrl(const std::string& target) { return target.front() != '/'; }

// What the user is told when opening failed with `exitCode`: nothing can open it (a
// missing program or the opener's "no tool"), the file is gone, or it failed otherwise.
std::string_view NoticeFor(const std::string& target, int exitCode) {
  if (IsUrl(target)) return target.rfind("market:", 0) == 0 ? notice::kStoreNotOpened : notice::kLinkNotOpened;
  if (exitCode == kNoTool || exitCode == kCouldNotRun || exitCode == kNotExecutable) return notice::kNoAppForFile;
  if (exitCode == kNoSuchFile) return notice::kFileMissing;
  return notice::kFileNotOpened;
}

void ReportExit(const std::string& target, const std::string& program, int exitCode) {
  if (exitCode == kCouldNotRun)
    log::Error("Could not open \"" + target + "\" with " + program + ": the program could not be run (exit status 127)");
  else
    log::Error("Could not open \"" + target + "\" with " + program + ": it exited with status " +
               std::to_string(exitCode));
  ShowNotice(NoticeFor(target, exitCode));
}

// Collects the child's exit status, waiting as long as it runs.
int Reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

DesktopOpener::DesktopOpener(std::string program)
    : program_(program.empty() ? std::string(kDefaultProgram) : std::move(program)) {}

void DesktopOpener::Open(const std::string& target) {
  if (target.empty() || target.front() == '-') {
    log::Error("Refused to open \"" + target + "\": not a URL or an absolute path");
    return;
  }
  std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>(target.c_str()), nullptr};
  pid_t child = 0;
  // The app blocks its ending signals for the thread that waits on them; the opener must not
  // inherit that, or it could not be stopped.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  int failed = posix_spawnp(&child, program_.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    log::Error("Could not open \"" + target + "\" with " + program_ + ": " + std::strerror(failed) +
               (failed == ENOENT ? " (the program is not installed)" : ""));
    ShowNotice(NoticeFor(target, kCouldNotRun));
    return;
  }
  log::Info(std::string(kHandedOver) + "\"" + target + "\" to " + program_);
  if (!Engine::HasCurrent()) {
    // No main thread to tell: only reap it, and log what cannot be told.
    std::thread([child, target, program = program_] {
      int status = Reap(child);
      if (WIFEXITED(status) && WEXITSTATUS(status) == kCouldNotRun)
        log::Error("Could not open \"" + target + "\" with " + program + ": the program could not be run (exit status 127)");
    }).detach();
    return;
  }
  // The opener may run for as long as it likes. A failure shows within moments of the
  // start (a missing program, the opener finding no tool, a missing file), so a worker
  // watches the child that long and hands a failure back to the main thread; a child
  // still running then counts as opened and is left to a reaper thread. Where the spawn
  // cannot report a failed exec (under some emulators, or a program that is found but
  // cannot start), the child exits with 127, the shells' "command not found".
  mainthread::RunOnWorker([child, target, program = program_] {
    const auto until = std::chrono::steady_clock::now() + kWatchFor;
    int status = 0;
    pid_t done = 0;
    for (;;) {
      done = waitpid(child, &status, WNOHANG);
      if (done < 0 && errno == EINTR) continue;
      if (done != 0 || std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(kPollEvery);
    }
    if (done == 0) {
      std::thread([child] { Reap(child); }).detach();
      return;
    }
    if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) == 0) return;
    const int exitCode = WEXITSTATUS(status);
    mainthread::Post([target, program, exitCode] { ReportExit(target, program, exitCode); });
  });
}

}  // namespace platform
