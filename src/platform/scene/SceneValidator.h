#pragma once
// The check behind `modshelf validate`: every scene file read and checked as a load would
// check it, without creating anything.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class ComponentRegistry;

// Checks every <assets>/prefabs/*.prefab.json, then every <assets>/scenes/*.scene.json
// (with the prefabs it instances), against the global component registry and returns one
// message per problem (each naming the file), sorted by file; empty when all is well. Also reports component types whose companion types are missing on the object.
std::vector<std::string> ValidateScenes(const std::filesystem::path& assets);
std::vector<std::string> ValidateScenes(const std::filesystem::path& assets, const ComponentRegistry& registry);

}  // namespace platform
