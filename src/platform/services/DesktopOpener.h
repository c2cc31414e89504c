#pragma once
// DesktopOpener: starts a program with the target as its one argument, through
// posix_spawnp and never through a shell, without waiting for it. A reaper thread
// collects each child so that none is left as a zombie, and logs a child that exits with
// 127: a program that could not be run.
#include <string>

#include "platform/services/Opener.h"

namespace platform {

class DesktopOpener final : public Opener {
 public:
  static constexpr const char* kDefaultProgram = "xdg-open";

  // `program` is looked up in PATH unless it holds a slash; empty means kDefaultProgram.
  explicit DesktopOpener(std::string program = kDefaultProgram);

  // A target that begins with '-' is refused (logged), so that it can never be read as an
  // option of the program. A program that cannot be started is logged, at once when the
  // spawn reports it, else from the reaper when the child exits with 127.
  void Open(const std::string& target) override;

  const std::string& Program() const noexcept { return program_; }

 private:
  std::string program_;
};

}  // namespace platform
