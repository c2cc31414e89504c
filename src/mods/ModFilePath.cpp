/*
 * Checks that a mod path names a file below its folder and joins it to the persistent-data folder.
 * The check works on the text alone, so a path can be checked before its file exists.
 */
#include "mods/ModFilePath.h"

#include <stdexcept>

#include "mods/ModData.h"
#include "platform/services/AppPaths.h"

namespace fs = std::filesystem;

void ModFilePath::CheckRelative(const std::string& modPath) {
  // A file name ends at a NUL for the system: the rest would be silently dropped.
  if (modPath.find('\0') != std::string::npos)
    throw std::invalid_argument("The mod path \"" + modPath.substr(0, modPath.find('\0')) +
                                "\\0...\" is refused: it holds a NUL character");
  const fs::path path(modPath);
  // Folds the dots so that the first part tells enough: "a/../../b" becomes "../b" and is refused,
  // "a/../b" becomes "b" and passes.
  const fs::path normal = path.lexically_normal();
  auto refuse = [&modPath](const std::string& why) {
    return std::invalid_argument("The mod path \"" + modPath + "\" is refused: " + why);
  };
  // Must precede the *normal.begin() below, as an empty path has no first part.
  if (normal.filename().empty() || normal.filename() == "." || normal.filename() == "..")
    throw refuse("it names no file");
  if (path.has_root_path()) throw refuse("it is absolute; it must be relative to its folder");
  if (*normal.begin() == "..") throw refuse("it climbs out of its folder");
}

fs::path ModFilePath::Installed(const ModData& record) {
  CheckRelative(record.ModPath());
  return platform::AppPaths::PersistentDataPath() / record.ModPath();
}
