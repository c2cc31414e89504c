#include "platform/android/JavaClassRegistry.h"

#include <utility>

#include "platform/android/JavaException.h"
#include "platform/core/Engine.h"
#include "platform/services/Opener.h"

namespace platform::android {
namespace {

std::shared_ptr<const StandInClass> PlayerClass() {
  auto standIn = std::make_shared<StandInClass>();
  standIn->staticFields["currentActivity"] = [] { return JavaValue(JavaClassRegistry::DesktopActivity()); };
  return standIn;
}

// The plug-in's OpenContent(Activity, String): the desktop opens the file with the
// desktop opener, which stands in for the app that handles it.
std::shared_ptr<const StandInClass> ContentOpenerClass() {
  auto standIn = std::make_shared<StandInClass>();
  standIn->staticMethods["OpenContent"] = [](const JavaArgs& args) -> JavaValue {
    // The size is checked before indexing, so a short list leaves both pointers null instead of
    // reading past its end. A lone String is then reported below as OpenContent(String).
    const JavaObject* activity = args.size() == 2 ? std::get_if<JavaObject>(&args[0]) : nullptr;
    const std::string* path = args.size() == 2 ? std::get_if<std::string>(&args[1]) : nullptr;
    if (!activity || !path) {
      std::string kinds;
      for (const auto& arg : args) kinds += std::string(kinds.empty() ? "" : ", ") + KindName(arg);
      throw JavaException(std::string("java.lang.NoSuchMethodError: no static method OpenContent(") + kinds +
                          ") in class " + kContentOpenerClass + "; it takes (Object, String)");
    }
    if (activity->IsNull())
      throw JavaException(std::string("java.lang.NullPointerException: ") + kContentOpenerClass +
                          ".OpenContent was given no activity");
    Opener::Current().Open(*path);
    return {};
  };
  return standIn;
}

}  // namespace

JavaClassRegistry::JavaClassRegistry() { RestoreDefaults(); }

JavaClassRegistry& JavaClassRegistry::Global() {
  // The constructor is private, so std::make_shared could not call it; this lambda can, being
  // inside a member function.
  return Engine::Current().GetServices().GetOrAdd<JavaClassRegistry>(
      [] { return std::shared_ptr<JavaClassRegistry>(new JavaClassRegistry()); });
}

const JavaObject& JavaClassRegistry::DesktopActivity() {
  // One object for the whole process, shared by all registries, so activities read at different
  // times compare equal under JavaObject's identity test.
  static const JavaObject activity = JavaObject::StandIn(kPlayerActivityClass);
  return activity;
}

std::shared_ptr<const StandInClass> JavaClassRegistry::Register(std::string name,
                                                                std::shared_ptr<const StandInClass> standIn) {
  auto& slot = classes_[std::move(name)];
  // Null comes back when the name was new, since operator[] has just made an empty slot.
  return std::exchange(slot, std::move(standIn));
}

void JavaClassRegistry::Unregister(std::string_view name) {
  if (auto found = classes_.find(name); found != classes_.end()) classes_.erase(found);
}

std::shared_ptr<const StandInClass> JavaClassRegistry::Find(std::string_view name) const {
  auto found = classes_.find(name);
  return found == classes_.end() ? nullptr : found->second;
}

void JavaClassRegistry::RestoreDefaults() {
  classes_.clear();
  counts_.clear();
  classes_[kPlayerActivityClass] = PlayerClass();
  classes_[kContentOpenerClass] = ContentOpenerClass();
}

int JavaClassRegistry::HandlesCreated(std::string_view name) const {
  auto found = counts_.find(name);
  return found == counts_.end() ? 0 : found->second.created;
}

int JavaClassRegistry::OpenHandles(std::string_view name) const {
  auto found = counts_.find(name);
  return found == counts_.end() ? 0 : found->second.open;
}

void JavaClassRegistry::HandleOpened(const std::string& name) {
  Counts& counts = counts_[name];
  ++counts.created;
  ++counts.open;
}

void JavaClassRegistry::HandleReleased(const std::string& name) {
  // A handle opened before RestoreDefaults may be released when its name has no entry or a count
  // of 0; the checks keep open from going negative.
  if (auto found = counts_.find(name); found != counts_.end() && found->second.open > 0) --found->second.open;
}

}  // namespace platform::android
