#pragma once
// The scene reader's first pass: a scene or prefab file read into the tree of objects it
// stands for. Each prefab instance becomes the prefab's objects, with ids scoped
// "<instance id>/<id>" and its overrides recorded on the objects they change; an object
// naming an instance list ("instancesFrom") takes the list's objects as children. Ids,
// names, active flags, rects and component types are read and checked here; the fields are
// left to the checking pass (SceneCheck), which needs the whole tree for references.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ParsedScene.h"
#include "platform/scene/SceneValue.h"

namespace platform::sceneread {

class SceneProblems;

enum class SceneFileKind { Scene, Prefab };

// An instance's value for one field of one of the prefab's components.
struct ExpandedOverride {
  std::size_t component = 0;  // index into the object's components
  const FieldList<Authored>::FieldEntry* field = nullptr;
  const SceneValue* value = nullptr;
  std::uint32_t scope = 0;  // into ParsedScene::scopes: the instance's
  std::string label;        // the instance, as messages name it
  std::vector<std::string> path;  // "overrides", id, type, field
  bool quiet = false;
};

// What the checking pass needs of one object, beside ParsedScene::objects (same index).
struct ExpandedObject {
  const SceneValue* components = nullptr;  // the authored list
  std::uint32_t chain = 0;                 // with `local`, how messages name the object
  std::string local;
  std::uint32_t scope = 0;  // into ParsedScene::scopes
  bool quiet = false;       // a repeated instance's: its problems were listed with the first
  // Inner instances' first, so that the outermost value wins.
  std::vector<ExpandedOverride> overrides;
};

struct ExpandedScene {
  // "instance "a" of prefab <file>: " per level of instances; "" for the file's own objects.
  std::vector<std::string> chains{""};
  std::vector<ExpandedObject> objects;
  // The component types of each object by id (a prefab instance's root also by its alias).
  std::map<std::string, std::vector<std::string>, std::less<>> typesById;

  std::string Label(std::size_t object) const { return chains[objects[object].chain] + objects[object].local; }
};

// A prefab's name is a plain file name, without folders.
bool IsPlainPrefabName(std::string_view name);
// <assets>/prefabs/<name>.prefab.json.
std::filesystem::path PrefabFileIn(const std::filesystem::path& assets, std::string_view name);

// Reads `file` into `scene` (its document, objects, scopes, prefab documents and instance
// lists) and answers what the checking pass needs. Problems go to `problems`; one that
// leaves nothing to read (the file unreadable, no object list, too many objects) throws.
ExpandedScene ExpandScene(const ComponentRegistry& registry, const std::filesystem::path& assets,
                          const std::filesystem::path& file, SceneFileKind kind, ParsedScene& scene,
                          SceneProblems& problems);

}  // namespace platform::sceneread
