#pragma once
// JavaClassRegistry: the desktop's stand-in Android classes, by class name. It starts
// with the player class (kPlayerActivityClass, whose static "currentActivity" is the
// app's activity) and the content-opener plug-in (kContentOpenerClass, whose static
// "OpenContent"(activity, path) hands the path to the current Opener). Tests install
// stand-ins of their own and restore the defaults. Each engine owns one registry, which
// goes with the engine's other services; a class handle that outlives it releases nothing.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/android/StandInClass.h"

namespace platform::android {

inline constexpr const char* kPlayerActivityClass = "com.modshelf.player.PlayerActivity";
inline constexpr const char* kContentOpenerClass = "com.brambletoft.ostel.pellarplugin.ContentOpener";

class JavaClassRegistry : public std::enable_shared_from_this<JavaClassRegistry> {
 public:
  // The current engine's registry. Throws std::logic_error when no engine is running.
  static JavaClassRegistry& Global();

  // Installs `standIn` under `name` (replacing any) and gives back the one it replaced.
  std::shared_ptr<const StandInClass> Register(std::string name, std::shared_ptr<const StandInClass> standIn);
  void Unregister(std::string_view name);
  // The stand-in for `name`, or null.
  std::shared_ptr<const StandInClass> Find(std::string_view name) const;
  // Puts back the default classes, drops every other one and zeroes the counters.
  void RestoreDefaults();

  // How many class handles were created for `name`, and how many are not yet released.
  int HandlesCreated(std::string_view name) const;
  int OpenHandles(std::string_view name) const;

  // The activity object that the default player class answers.
  static const JavaObject& DesktopActivity();

  // Called by JavaClass.
  void HandleOpened(const std::string& name);
  void HandleReleased(const std::string& name);

 private:
  JavaClassRegistry();
  struct Counts {
    int created = 0;
    int open = 0;
  };
  std::map<std::string, std::shared_ptr<const StandInClass>, std::less<>> classes_;
  std::map<std::string, Counts, std::less<>> counts_;
};

}  // namespace platform::android
