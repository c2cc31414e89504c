#include "platform/services/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/Log.h"

extern char** environ;

namespace platform {
namespace {
constexpr int kCouldNotRun = 127;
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
  int failed = posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    log::Error("Could not open \"" + target + "\" with " + program_ + ": " + std::strerror(failed));
    return;
  }
  // The opener may run for as long as it likes; only its exit status is collected. Where
  // the spawn cannot report a failed exec (under some emulators, or when the program is
  // found but cannot start), the child exits with 127, the shells' "command not found".
  std::thread([child, target, program = program_] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCouldNotRun)
      log::Error("Could not open \"" + target + "\" with " + program + ": the program could not be run (exit status 127)");
  }).detach();
}

}  // namespace platform
