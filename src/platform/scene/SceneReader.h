#pragma once
// SceneReader: reads a scene file (with the prefab files it instances) and checks it
// against the registered component types, before anything of the scene is created: the
// expansion pass (SceneExpansion) reads the tree, the checking pass (SceneCheck) its fields.
// Safe to use on a worker thread while the registry is not being changed.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ParsedScene.h"

namespace platform {

class ComponentRegistry;

class SceneReader {
 public:
  // `registry` must outlive the reader; pictures and other assets are relative to `assets`.
  SceneReader(const ComponentRegistry& registry, std::filesystem::path assets);

  // Reads and checks `file` as the scene `name`. Throws one SceneFormatError that names
  // the file, the object and the field of the first problem; also when the file cannot
  // be read, is not a regular file or is larger than a scene file may be.
  std::unique_ptr<ParsedScene> Read(const std::filesystem::path& file, std::string name) const;

  // Every problem of `file`, one message each, including component types whose companion
  // types are missing from the same object; empty when the file is sound.
  std::vector<std::string> Problems(const std::filesystem::path& file) const;
  // The same for a prefab file, which must hold exactly one root object.
  std::vector<std::string> PrefabProblems(const std::filesystem::path& file) const;

  // <assets>/prefabs/<name>.prefab.json. Throws std::invalid_argument for a name that is
  // not a plain file name.
  std::filesystem::path PrefabFile(std::string_view name) const;

 private:
  std::vector<std::string> CollectProblems(const std::filesystem::path& file, bool prefab) const;

  const ComponentRegistry& registry_;
  std::filesystem::path assets_;
};

}  // namespace platform
