#include "mods/ModFilePath.h"

#include <stdexcept>

#include "mods/ModData.h"
#include "platform/services/AppPaths.h"

namespace fs = std::filesystem;

void ModFilePath::CheckRelative(const std::string& modPath) {
  const fs::path path(modPath);
  const fs::path normal = path.lexically_normal();
  const bool namesNoFile = normal.filename().empty() || normal.filename() == "." || normal.filename() == "..";
  if (namesNoFile || path.has_root_path() || *normal.begin() == "..")
    throw std::invalid_argument("The mod path \"" + modPath +
                                "\" is refused: it must name a file by a relative path that stays inside its folder");
}

fs::path ModFilePath::Installed(const ModData& record) {
  CheckRelative(record.ModPath());
  return platform::AppPaths::PersistentDataPath() / record.ModPath();
}
