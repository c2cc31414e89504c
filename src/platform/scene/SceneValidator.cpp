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
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().ends_with(".scene.json")) files.push_back(it->path());
  if (error) return {folder.string() + ": cannot be listed: " + error.message()};
  std::sort(files.begin(), files.end());

  std::vector<std::string> problems;
  SceneReader reader(registry, assets);
  for (const auto& file : files) {
    auto found = reader.Problems(file);
    problems.insert(problems.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return problems;
}

}  // namespace platform
