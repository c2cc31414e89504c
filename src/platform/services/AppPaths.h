#pragma once
// AppPaths: the app's places on the desktop and its identity. Configured once at start,
// on the main thread, before anything reads them; later reads may come from any thread.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct AppSettings {
  // The assets folder; the streaming assets are its "streaming" sub-folder.
  std::filesystem::path assets = "assets";
  // Overrides for the persistent-data and pictures folders (--data, --pictures).
  std::optional<std::filesystem::path> data;
  std::optional<std::filesystem::path> pictures;
  // The program that opens URLs and files (--opener); empty means "xdg-open".
  std::string opener;
  // The language code (--lang); empty means the system locale.
  std::string language;
};

class AppPaths {
 public:
  // Resolves every place from `settings` and the environment, creates the persistent-data
  // folder, installs the desktop opener and selects the language. Throws
  // std::filesystem::filesystem_error when the data folder cannot be created.
  static void Configure(const AppSettings& settings);
  // Goes back to the unconfigured defaults, creating nothing (for tests).
  static void Reset();

  static std::filesystem::path AssetsPath();
  // <assets>/streaming: the read-only files that ship with the app.
  static std::filesystem::path StreamingAssetsPath();
  // --data, else $XDG_DATA_HOME/modshelf, else ~/.local/share/modshelf.
  static std::filesystem::path PersistentDataPath();
  // --pictures, else the user's XDG pictures folder, else ~/Pictures.
  static std::filesystem::path PicturesPath();
  // The app's package identifier, a build setting.
  static std::string PackageId();

  // Hands `url` to the current opener as one argument; nothing is reported back.
  static void OpenUrl(const std::string& url);

  // The defaults from the environment alone, without --data or --pictures.
  static std::filesystem::path DefaultPersistentDataPath();
  static std::filesystem::path DefaultPicturesPath();
  // $XDG_CACHE_HOME/modshelf (absolute only), else ~/.cache/modshelf: what can be fetched again.
  static std::filesystem::path DefaultCachePath();
};

}  // namespace platform
