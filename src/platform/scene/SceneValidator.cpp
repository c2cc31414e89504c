/*
 * Lists the scene and prefab files of an assets folder and gathers each one's problems through a
 * SceneReader into one list. Both folders are listed before a file is read, so a folder that
 * cannot be listed yields a single message in place of a partial report. Prefab problems come
 * first in the result, then those of the scenes.
 */
#include "platform/scene/SceneValidator.h"

#include <algorithm>
#include <system_error>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneReader.h"

namespace platform {

std::vector<std::string> ValidateScenes(const std::filesystem::path& assets) {
  return ValidateScenes(assets, ComponentRegistry::Global());
}

std::vector<std::string> ValidateScenes(const std::filesystem::path& assets, const ComponentRegistry& registry) {
  const std::filesystem::path folder = assets / "scenes";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return {folder.string() + ": no such folder"};

  std::vector<std::filesystem::path> files;
  // A failed step sets error, which ends the loop; the test after it tells that apart from a
  // finished listing.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().ends_with(".scene.json")) files.push_back(it->path());
  if (error) return {folder.string() + ": cannot be listed: " + error.message()};
  // Directory order is unspecified; sorting keeps the report's order the same between runs.
  std::sort(files.begin(), files.end());

  // Prefab files are checked on their own too, so one that no scene uses yet is covered.
  std::vector<std::filesystem::path> prefabs;
  const std::filesystem::path prefabFolder = assets / "prefabs";
  // A missing prefabs folder is no problem, unlike a missing scenes folder.
  if (std::filesystem::is_directory(prefabFolder, error)) {
    for (std::filesystem::directory_iterator it(prefabFolder, error), end; !error && it != end; it.increment(error))
      if (it->path().filename().string().ends_with(".prefab.json")) prefabs.push_back(it->path());
    if (error) return {prefabFolder.string() + ": cannot be listed: " + error.message()};
    std::sort(prefabs.begin(), prefabs.end());
  }

  std::vector<std::string> problems;
  SceneReader reader(registry, assets);
  auto add = [&problems](std::vector<std::string> found) {
    problems.insert(problems.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  };
  for (const auto& file : prefabs) add(reader.PrefabProblems(file));
  for (const auto& file : files) add(reader.Problems(file));
  return problems;
}

}  // namespace platform
