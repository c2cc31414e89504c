// Scene file format (assets/scenes/<Name>.scene.json), as the loader reads it:
//
//   {"objects": [ ...root objects, in order... ]}
//
//   object:    {"id": "unique-in-file", "name": "Shown Name", "active": true,
//               "rect": {"anchors": [minX, minY, maxX, maxY], "pivot": [x, y],
//                        "position": [x, y], "size": [w, h], "scale": [x, y, z]},
//               "components": [ ...components... ], "children": [ ...objects... ]}
//   component: {"type": "Image", "enabled": true, ...authored fields of that type...}
//
// Only "id" is required: "name" defaults to the id, "active" to true and each rect member
// to the RectTransform default. Field values follow the FieldTraits of the field's C++
// type (Fields.h); a reference is {"ref": "id"} or {"ref": "id", "component": "Type"}.
// Members not listed here are errors, so that a misspelt name never goes unnoticed.
//
// An object may also take children from outside the file: "instancesFrom": "<list>" names
// a list registered with ComponentRegistry::RegisterInstanceList, whose objects follow the
// authored children and are read and checked as if they were written there.
//
// Prefabs (assets/prefabs/<Name>.prefab.json) hold exactly one root object in the same
// format. An object that names a prefab is an instance of it:
//
//   instance:  {"id": "mod-lumber", "name": "Lumber", "prefab": "ModEntry", "rect": {...},
//               "active": true, "overrides": {"<id in the prefab>": {"<Type>": {"<field>": value}}}}
//
// The instance's root takes the instance's id and name (the name defaults to the id, as
// for any object), and its active flag and rect when given (a given rect replaces the
// prefab root's whole rect). The objects inside get the ids "<instance id>/<id in the
// prefab>"; references inside the prefab and inside override values resolve within the
// instance. An override names the first component of that type on that object and
// replaces the listed fields, which the type must declare. Instances may nest; a prefab
// that instances itself, directly or through others, is an error.
#include "platform/scene/SceneReader.h"

#include <stdexcept>
#include <utility>

#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneExpansion.h"
#include "platform/scene/ScenePlace.h"

namespace platform {

// Two passes: the expansion reads the tree (prefabs, overrides, instance lists, scoped
// ids), then the check reads each field against the registry within that whole tree.

SceneReader::SceneReader(const ComponentRegistry& registry, std::filesystem::path assets)
    : registry_(registry), assets_(std::move(assets)) {}

std::unique_ptr<ParsedScene> SceneReader::Read(const std::filesystem::path& file, std::string name) const {
  auto scene = std::make_unique<ParsedScene>();
  scene->name = std::move(name);
  scene->file = file;
  sceneread::SceneProblems problems(false);
  const auto expanded =
      sceneread::ExpandScene(registry_, assets_, file, sceneread::SceneFileKind::Scene, *scene, problems);
  const std::string path = file.string();
  sceneread::SceneCheck(registry_, assets_, path, expanded, problems).Fields(*scene);
  return scene;
}

std::vector<std::string> SceneReader::Problems(const std::filesystem::path& file) const {
  return CollectProblems(file, false);
}

std::vector<std::string> SceneReader::PrefabProblems(const std::filesystem::path& file) const {
  return CollectProblems(file, true);
}

std::filesystem::path SceneReader::PrefabFile(std::string_view name) const {
  if (!sceneread::IsPlainPrefabName(name)) throw std::invalid_argument("not a prefab name: " + sceneread::Quoted(name));
  return sceneread::PrefabFileIn(assets_, name);
}

std::vector<std::string> SceneReader::CollectProblems(const std::filesystem::path& file, bool prefab) const {
  ParsedScene scene;
  sceneread::SceneProblems problems(true);
  try {
    const auto kind = prefab ? sceneread::SceneFileKind::Prefab : sceneread::SceneFileKind::Scene;
    const auto expanded = sceneread::ExpandScene(registry_, assets_, file, kind, scene, problems);
    const std::string path = file.string();
    sceneread::SceneCheck check(registry_, assets_, path, expanded, problems);
    check.Fields(scene);
    check.Companions(scene);
  } catch (const std::exception& error) {
    // Problems that leave nothing further to check: unreadable, not JSON, no object list.
    problems.Add(error.what());
  }
  return problems.Take();
}

}  // namespace platform
