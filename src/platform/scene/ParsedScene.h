#pragma once
// ParsedScene: a scene file that has been read and checked, ready to be activated. It is
// built on a worker thread and only read afterwards, on the main thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneValue.h"

namespace platform {

struct ParsedField {
  const FieldList<Authored>::FieldEntry* field = nullptr;
  // Lives in ParsedScene::document or one of ParsedScene::prefabDocuments.
  const SceneValue* value = nullptr;
  // Index into ParsedScene::scopes: the id prefix that references in `value` resolve under.
  std::uint32_t scope = 0;
};

struct ParsedComponent {
  const ComponentType* type = nullptr;
  // The component's own switch, authored as "enabled" beside "type".
  bool enabled = true;
  // The authored fields in file order, then those an instance overrides.
  std::vector<ParsedField> fields;
};

struct ParsedObject {
  // Unique in the scene; an object inside a prefab instance is "<instance id>/<its id>".
  std::string id;
  // A prefab instance's root also answers to "<instance id>/<the prefab root's id>", so
  // that references inside the prefab to its own root find it. Empty otherwise.
  std::string alias;
  std::string name;
  bool active = true;
  RectTransform rect;
  // Index of the parent in ParsedScene::objects, or -1 for a root.
  int parent = -1;
  std::vector<ParsedComponent> components;
};

struct ParsedScene {
  ParsedScene() = default;
  // Fields point into `document`: the scene stays where it was built.
  ParsedScene(const ParsedScene&) = delete;
  ParsedScene& operator=(const ParsedScene&) = delete;

  std::string name;
  std::filesystem::path file;
  SceneValue document;
  // The prefab files the scene instances, each parsed once.
  std::vector<std::unique_ptr<SceneValue>> prefabDocuments;
  // The registered instance lists that objects of the scene take children from.
  std::vector<std::shared_ptr<const SceneValue>> instanceLists;
  // Id prefixes: "" for the file's own objects, "<instance id>/" inside an instance.
  std::vector<std::string> scopes{""};
  // Every object in file order, each parent before its children.
  std::vector<ParsedObject> objects;
  // What the check prepared for the fields (decoded pictures), kept until activation.
  std::vector<std::shared_ptr<const void>> kept;
  // Catalogue items the check found broken: their values, left unread, and one message
  // each (naming the file, object and field), logged when the scene activates.
  std::set<const SceneValue*> brokenValues;
  std::vector<std::string> brokenItems;
};

}  // namespace platform
