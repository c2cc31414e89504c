#pragma once
// SceneManager: the scene files of the app and the scenes loaded from them.
//
// Scene files are assets/scenes/<Name>.scene.json; the scenes the app may load are the
// files present there. Loads parse and check the file (and decode its pictures) on a
// worker thread; activation (creating objects, setting fields, Awake) happens on the main
// thread in the engine's scene phase. Single mode destroys every loaded scene but the
// persistent one before the new scene activates; additive mode adds on top.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneOperation.h"

namespace platform {

class ComponentRegistry;
class Object;
struct PendingLoad;  // defined by the loader
struct ParsedScene;

class SceneManager {
 public:
  explicit SceneManager(ComponentRegistry& registry);
  ~SceneManager();

  // The assets folder: scene files are read from <assets>/scenes, pictures from <assets>.
  void SetAssetsRoot(std::filesystem::path assets);
  const std::filesystem::path& AssetsRoot() const noexcept { return assets_; }
  // <assets>/scenes/<name>.scene.json. Throws std::invalid_argument for a name that is
  // not a plain file name (empty, ".", "..", or holding a slash), so no name leaves the folder.
  std::filesystem::path SceneFile(std::string_view name) const;
  // Whether `name` is a scene name whose file exists.
  bool HasSceneFile(std::string_view name) const;
  // The names of the scene files present, sorted.
  std::vector<std::string> SceneNames() const;

  // Begins loading scene `name`; null (and an error line) when the app has no scene of
  // that name. A file that does not check fails the operation: see SceneOperation::Error.
  std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
  // Begins unloading the first loaded scene named `name` that is not already being
  // unloaded; null when there is none. The scene goes in the next Step.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
  // The first loaded scene named `name`, in load order (invalid handle when none).
  SceneHandle GetSceneByName(std::string_view name) const;
  // Loaded scenes in load order; the persistent scene comes first.
  std::vector<SceneHandle> LoadedScenes() const;

  // Loads `name` at once on the calling thread (the start-up scene); throws
  // SceneFormatError or std::runtime_error when it cannot be loaded.
  SceneHandle OpenNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // An empty loaded scene, for tests and objects made in code.
  Scene& CreateScene(std::string name);
  // The scene of objects kept across scene changes ("KeptAcrossScenes"), made on first
  // use and listed first; GetSceneByName never answers it.
  Scene& PersistentScene();
  // The newest loaded scene that is not the persistent one (created when none exists).
  Scene& ActiveScene();

  // Raised for each scene loaded from a file once its objects and fields are in place and
  // it is listed as loaded, before its components wake (a colour scheme recolours it here).
  Event<Scene&> SceneActivated;

  // Engine phase: destroys what is pending, advances operations, activates scenes.
  void Step();
  // Whether the next Step has something to do without waiting for a worker: objects to
  // destroy, an unload, or a parsed scene free to activate (or to fail).
  bool HasPendingWork() const;
  // Destroys objects marked with Object::Destroy (OnDestroy first, children first).
  void FlushDestroyed();
  // Destroys every scene, the persistent one included (engine shutdown).
  void DestroyAll();

  // Internal: objects marked for destruction.
  void QueueDestroy(Object& object);
  void MoveToPersistent(Object& root);

 private:
  // Advances one queued operation; true once it is done.
  bool Advance(PendingLoad& load);
  // Creates, fills and wakes a checked scene. Throws SceneFormatError when a field cannot
  // be read; the scenes loaded before are then left as they were.
  std::shared_ptr<Scene> Activate(const ParsedScene& parsed, LoadSceneMode mode);
  void DestroyScene(std::shared_ptr<Scene> scene);
  // Destroys the given objects (each tree collected children first): OnDestroy for every
  // awoken component before any of them is marked destroyed, so that OnDestroy may still
  // use its neighbours.
  static void DestroyObjects(const std::vector<std::shared_ptr<Object>>& objects);
  static void CollectTree(Object& object, std::vector<std::shared_ptr<Object>>& out);
  static void SetSceneOfTree(Object& object, Scene* scene);
  static void Detach(Object& object);
  static bool IsSceneName(std::string_view name);

  ComponentRegistry& registry_;
  std::filesystem::path assets_ = "assets";
  std::vector<std::shared_ptr<Scene>> loaded_;  // load order; persistent first
  std::shared_ptr<Scene> persistent_;
  std::deque<std::shared_ptr<PendingLoad>> pending_;
  std::vector<std::weak_ptr<Object>> destroyQueue_;
  std::uint64_t nextSceneId_ = 1;
};

// Free functions over the running engine's scene manager.
namespace SceneLoader {
std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
SceneHandle GetSceneByName(std::string_view name);
}  // namespace SceneLoader

}  // namespace platform
