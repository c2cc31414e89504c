#pragma once
// The scene reader's second pass, over the tree that the first (SceneExpansion) read: each
// component's fields checked against its registered type, references resolved among all
// the scene's objects within the instance the field belongs to; the instances' overrides
// checked and put in place of the prefab's values; the catalogue items found broken set
// aside where a field reads them. When listing problems, also each type's companions and
// its root-only rule.
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ParsedScene.h"
#include "platform/scene/SceneExpansion.h"

namespace platform::sceneread {

class SceneProblems;

class SceneCheck {
 public:
  // Everything given must outlive the check; `expanded` is what ExpandScene answered for
  // the same `scene`.
  SceneCheck(const ComponentRegistry& registry, const std::filesystem::path& assets, const std::string& file,
             const ExpandedScene& expanded, SceneProblems& problems)
      : registry_(registry), assets_(assets), file_(file), expanded_(expanded), problems_(problems) {}

  // Fills in the fields of `scene`'s components, overrides last. Broken catalogue items go
  // to the scene (the loader) or to the problems (when collecting).
  void Fields(ParsedScene& scene);
  // Component types whose companion types are missing from the same object, and root-only
  // types below a root.
  void Companions(const ParsedScene& scene) const;

  // What a field's check needs of the check: the scene's objects, the problems, and the
  // broken items found so far, each once, in the order found.
  struct BrokenItems {
    std::vector<std::pair<const SceneValue*, std::string>> found;
    std::set<const SceneValue*> seen;
  };

 private:
  void ObjectFields(ParsedScene& scene, std::size_t index);
  void SetAsideBrokenItemsRead(ParsedScene& scene);

  const ComponentRegistry& registry_;
  const std::filesystem::path& assets_;
  const std::string& file_;
  const ExpandedScene& expanded_;
  SceneProblems& problems_;
  BrokenItems broken_;
};

}  // namespace platform::sceneread
