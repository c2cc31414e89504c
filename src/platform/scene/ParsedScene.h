#pragma once
// ParsedScene: a scene file that has been read and checked, ready to be activated. It is
// built on a worker thread and only read afterwards, on the main thread.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneValue.h"

namespace platform {

struct ParsedComponent {
  const ComponentType* type = nullptr;
  // The component's own switch, authored as "enabled" beside "type".
  bool enabled = true;
  // The authored fields in file order; the values live in ParsedScene::document.
  std::vector<std::pair<const FieldList<Component>::FieldEntry*, const SceneValue*>> fields;
};

struct ParsedObject {
  std::string id;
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
  // Every object in file order, each parent before its children.
  std::vector<ParsedObject> objects;
};

}  // namespace platform
