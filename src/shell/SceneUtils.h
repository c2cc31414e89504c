#pragma once
// Loading a scene by name and waiting until it is loaded, finding a window component in a
// loaded scene, and unloading a scene that was loaded on top of another.
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "shell/SceneHandle.h"
#include "shell/SceneLoadMode.h"

class SceneUtils {
 public:
  SceneUtils() = delete;

  // Loads `sceneName` and completes with the scene that this load brought in. Fails when
  // the name is no scene of the app, or when the scene file cannot be loaded.
  static platform::Task<SceneHandle> LoadScene(std::string sceneName, SceneLoadMode loadSceneMode);
  // Unloads the loaded scene `sceneName`; fails when no scene of that name is loaded.
  static platform::Task<> UnloadScene(std::string sceneName);

  // The first component of type T on the scene's root objects (children are not
  // searched), in the scene's root order; null when none carries one.
  template <class T>
  static T* FindComponentIn(const SceneHandle& scene) {
    for (platform::Object* root : scene.RootObjects())
      if (T* component = root->GetComponent<T>()) return component;
    return nullptr;
  }
};
