/*
 * Builds a list of candidate folders from the executable's path and takes the first that holds
 * scenes; the folders tried are kept for the error message.
 */
#include "app/AssetsLocation.h"

#include <system_error>

namespace {

bool HoldsAssets(const std::filesystem::path& folder) {
  std::error_code error;
  // With an error code, a folder that cannot be examined counts as no match instead of throwing.
  return std::filesystem::is_directory(folder / "scenes", error);
}

}  // namespace

AssetsSearch FindAssets(const std::filesystem::path& executable) {
  AssetsSearch search;
  if (executable.empty()) return search;
  const std::filesystem::path folder = executable.parent_path();
  std::vector<std::filesystem::path> candidates{(folder / ".." / "share" / "modshelf").lexically_normal()};
  std::filesystem::path above = folder;
  // For /opt/app/bin/modshelf the candidates are /opt/app/share/modshelf, /opt/app/bin/assets,
  // /opt/app/assets, /opt/assets and /assets.
  for (int level = 0; level <= 3; ++level) {
    candidates.push_back(above / "assets");
    if (!above.has_relative_path()) break;  // the root has no parent
    above = above.parent_path();
  }
  for (const auto& candidate : candidates) {
    search.tried.push_back(candidate);
    if (HoldsAssets(candidate)) {
      search.found = candidate;
      break;
    }
  }
  return search;
}

std::filesystem::path OwnExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // The empty path makes FindAssets try nothing, which AssetsNotFoundMessage words as an unknown
  // location.
  return error ? std::filesystem::path() : path;
}

std::string AssetsNotFoundMessage(const AssetsSearch& search) {
  std::string message = "no assets folder found";
  if (search.tried.empty()) {
    message += " (the executable's own location is unknown)";
  } else {
    message += ": looked in ";
    for (std::size_t i = 0; i < search.tried.size(); ++i) {
      if (i > 0) message += ", ";
      message += search.tried[i].string();
    }
  }
  return message + "; name one with --assets DIR";
}
