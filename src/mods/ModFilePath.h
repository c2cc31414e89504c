#pragma once
// Where an installed mod lives: the persistent-data folder joined with the record's
// ModPath. A ModPath that is absolute or climbs out of its folder is refused, so that a
// record can never make the install or the launch reach a file outside the app's folders.
#include <filesystem>
#include <string>

class ModData;

class ModFilePath {
 public:
  ModFilePath() = delete;

  // Throws std::invalid_argument naming the path when `modPath` names no file, holds a
  // NUL character, is absolute or climbs out of its root with "..".
  static void CheckRelative(const std::string& modPath);
  // The persistent-data path of the installed file, after CheckRelative.
  static std::filesystem::path Installed(const ModData& record);
};
