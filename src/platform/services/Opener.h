#pragma once
// Opener: hands a URL or a file path to whatever opens it outside the app. The desktop
// opener spawns a program; tests install a RecordingOpener. Main thread only.
#include <memory>
#include <string>

namespace platform {

class Opener {
 public:
  virtual ~Opener() = default;
  // Opens `target` (a URL or an absolute path). Failures are logged, never thrown: the
  // caller gets nothing back either way.
  virtual void Open(const std::string& target) = 0;

  // The opener in use; a desktop opener for "xdg-open" until another is installed.
  static Opener& Current();
  // Installs `opener` (null restores the default) and gives back the previous one.
  static std::shared_ptr<Opener> Install(std::shared_ptr<Opener> opener);
};

}  // namespace platform
