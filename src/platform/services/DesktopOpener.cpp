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
  // The opener may run for as long as it likes; only its exit status is collected.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace platform
