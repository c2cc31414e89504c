#pragma once
// DesktopOpener: starts a program with the target as its one argument, through
// posix_spawnp and never through a shell, without waiting for it. Every child is
// collected, so none is left as a zombie. A failure is logged and the user told with a
// notice: a program that is missing or could not be run (exit status 127 or 126) or that
// found no tool for the file (3) means nothing can open it ("install the game"), 2 a
// missing file, another status a file that could not be opened; for a URL, that the page
// (a store page for "market:") could not be opened.
#include <string>

#include "platform/services/Opener.h"

namespace platform {

class DesktopOpener final : public Opener {
 public:
  static constexpr const char* kDefaultProgram = "xdg-open";
  // Each started hand-over is logged (info) as kHandedOver "\"TARGET\" to PROGRAM".
  static constexpr const char* kHandedOver = "Handed over ";

  // `program` is looked up in PATH unless it holds a slash; empty means kDefaultProgram.
  explicit DesktopOpener(std::string program = kDefaultProgram);

  // A target that begins with '-' is refused (logged), so that it can never be read as an
  // option of the program. A program that cannot be started is reported at once when the
  // spawn says so; a child's failing exit status within its first 3 seconds is reported on
  // the main thread (a worker watches it that long; after that it counts as opened).
  void Open(const std::string& target) override;

  const std::string& Program() const noexcept { return program_; }

 private:
  std::string program_;
};

}  // namespace platform
