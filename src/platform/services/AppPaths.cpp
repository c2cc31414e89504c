/*
 * Resolves the data and pictures folders: a configured override wins, then the XDG settings, then
 * a folder under the home directory. Configure stores the choices in the current engine context,
 * creates the data folder, and sets the opener and language; Reset puts the defaults back. The
 * getters copy a stored place out under the lock, and work out defaults from the environment on
 * each call, outside it.
 */
#include "platform/services/AppPaths.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>

#include "BuildSettings.h"
#include "platform/base/EngineContext.h"
#include "platform/services/DesktopOpener.h"
#include "platform/services/Localization.h"
#include "platform/services/Opener.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct Places {
  fs::path assets = "assets";
  std::optional<fs::path> data;
  std::optional<fs::path> pictures;
};

// A state of the engine's context: an engine starts from the places set up before it, and
// what it configures goes with it. Workers read it too, hence the lock.
struct GuardedPlaces {
  GuardedPlaces() = default;
  // A mutex cannot be copied, so the copy takes only the places, under the source's lock, and gets
  // a mutex of its own.
  GuardedPlaces(const GuardedPlaces& other) {
    std::lock_guard lock(other.mutex);
    places = other.places;
  }
  mutable std::mutex mutex;
  Places places;
};

GuardedPlaces& Guarded() { return EngineContext::OfThisThread().State<GuardedPlaces>(); }
std::mutex& PlacesMutex() { return Guarded().mutex; }
// Returns a reference into shared state: hold PlacesMutex for as long as it is used.
Places& Current() { return Guarded().places; }

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

fs::path Home() {
  std::string home = Environment("HOME");
  // An unset or empty HOME falls back to the working directory.
  return home.empty() ? fs::current_path() : fs::path(home);
}

// The XDG base folder `variable`, which must be absolute to count, else ~/`fallback`.
fs::path XdgBase(const char* variable, const char* fallback) {
  fs::path value = Environment(variable);
  // An unset variable gives an empty path, which is not absolute, so it takes the fallback too.
  if (value.is_absolute()) return value;
  return Home() / fallback;
}

// XDG_PICTURES_DIR from user-dirs.dirs: a line `XDG_PICTURES_DIR="$HOME/Pictures"`.
std::optional<fs::path> XdgPicturesFromUserDirs() {
  std::ifstream file(XdgBase("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
  std::string line;
  const std::string prefix = "XDG_PICTURES_DIR=";
  while (std::getline(file, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // "$HOME/Pictures" leaves "/Pictures" after the first five characters; relative_path drops its
    // slash, since appending an absolute path would discard Home().
    if (value.rfind("$HOME", 0) == 0) return Home() / fs::path(value.substr(5)).relative_path();
    // A value of neither form is passed over and the search goes on with the next line.
    if (fs::path(value).is_absolute()) return fs::path(value);
  }
  return std::nullopt;
}

}  // namespace

void AppPaths::Configure(const AppSettings& settings) {
  {
    std::lock_guard lock(PlacesMutex());
    Places& places = Current();
    places.assets = settings.assets;
    places.data = settings.data;
    places.pictures = settings.pictures;
  }
  // Runs after the lock is released: PersistentDataPath takes the same mutex, which is not
  // recursive.
  fs::create_directories(PersistentDataPath());
  Opener::Install(std::make_shared<DesktopOpener>(settings.opener));
  Localization::SelectLanguage(settings.language);
}

void AppPaths::Reset() {
  {
    std::lock_guard lock(PlacesMutex());
    Current() = Places{};
  }
  Opener::Install(nullptr);
  Localization::SelectLanguage(Localization::kFallbackLanguage);
  Localization::ClearCache();
}

fs::path AppPaths::AssetsPath() {
  std::lock_guard lock(PlacesMutex());
  return Current().assets;
}

fs::path AppPaths::StreamingAssetsPath() { return AssetsPath() / "streaming"; }

fs::path AppPaths::PersistentDataPath() {
  {
    std::lock_guard lock(PlacesMutex());
    if (Current().data) return *Current().data;
  }
  return DefaultPersistentDataPath();
}

fs::path AppPaths::PicturesPath() {
  {
    std::lock_guard lock(PlacesMutex());
    if (Current().pictures) return *Current().pictures;
  }
  return DefaultPicturesPath();
}

std::string AppPaths::PackageId() { return buildsettings::kPackageId; }

void AppPaths::OpenUrl(const std::string& url) { Opener::Current().Open(url); }

fs::path AppPaths::DefaultCachePath() { return XdgBase("XDG_CACHE_HOME", ".cache") / "modshelf"; }

fs::path AppPaths::DefaultPersistentDataPath() { return XdgBase("XDG_DATA_HOME", ".local/share") / "modshelf"; }

fs::path AppPaths::DefaultPicturesPath() {
  std::string pictures = Environment("XDG_PICTURES_DIR");
  // An empty or relative value falls through to user-dirs.dirs.
  if (fs::path(pictures).is_absolute()) return pictures;
  if (auto fromFile = XdgPicturesFromUserDirs()) return *fromFile;
  return Home() / "Pictures";
}

}  // namespace platform
