#pragma once
// Where the assets folder is when no --assets names it: found from the executable's own
// location, so that an installed copy works from any folder and under any prefix.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct AssetsSearch {
  std::optional<std::filesystem::path> found;
  // Every folder looked at, in order, the found one last.
  std::vector<std::filesystem::path> tried;
};

// Looks, in order, in the installed data folder `<executable's folder>/../share/modshelf`,
// then in `assets` beside the build tree: in the executable's folder and each of its
// three parents (build/<preset>/src/modshelf sits three folders below the checkout). A
// folder counts when it holds a `scenes` folder.
AssetsSearch FindAssets(const std::filesystem::path& executable);

// The executable's own path (/proc/self/exe); empty when the system does not say.
std::filesystem::path OwnExecutablePath();

// "no assets folder found: looked in A, B, ...; name one with --assets DIR".
std::string AssetsNotFoundMessage(const AssetsSearch& search);
