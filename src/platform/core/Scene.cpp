/*
 * Clears the scene pointers of surviving objects when a scene is freed, and answers queries
 * through weak handles. Each handle query locks the weak pointer and then checks the loaded flag,
 * because an unloaded scene can still be held by someone.
 */
#include "platform/core/Scene.h"

#include "platform/core/Object.h"

namespace platform {

// An object can outlive its scene while something still holds it; it must not keep
// pointing at the freed scene.
Scene::~Scene() {
  for (const auto& root : roots_)
    if (root) {
      std::vector<Object*> stack{root.get()};
      while (!stack.empty()) {
        Object* object = stack.back();
        stack.pop_back();
        // An object that has since been given to another scene keeps that pointer.
        if (object->scene_ == this) object->scene_ = nullptr;
        for (const auto& child : object->children_) stack.push_back(child.get());
      }
    }
}

bool SceneHandle::IsValid() const {
  auto scene = scene_.lock();
  return scene && scene->IsLoaded();
}

std::string SceneHandle::Name() const {
  auto scene = scene_.lock();
  return scene && scene->IsLoaded() ? scene->Name() : std::string();
}

std::vector<Object*> SceneHandle::RootObjects() const {
  std::vector<Object*> roots;
  auto scene = scene_.lock();
  if (!scene || !scene->IsLoaded()) return roots;
  roots.reserve(scene->Roots().size());
  for (const auto& root : scene->Roots()) roots.push_back(root.get());
  return roots;
}

Scene* SceneHandle::Get() const {
  auto scene = scene_.lock();
  return scene && scene->IsLoaded() ? scene.get() : nullptr;
}

}  // namespace platform
