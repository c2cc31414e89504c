#pragma once
// Scene: a loaded set of root objects, and SceneHandle, a checked handle to one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Object;
class SceneManager;

class Scene {
 public:
  Scene(std::string name, std::uint64_t id) : name_(std::move(name)), id_(id) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const noexcept { return name_; }
  // Unique for the run: two loads of the same scene file have different ids.
  std::uint64_t Id() const noexcept { return id_; }
  bool IsLoaded() const noexcept { return loaded_; }
  // The scene of objects kept across scene changes.
  bool IsPersistent() const noexcept { return persistent_; }
  // Root objects in file order, then objects added later.
  const std::vector<std::shared_ptr<Object>>& Roots() const noexcept { return roots_; }

 private:
  friend class SceneManager;
  friend class Object;
  std::string name_;
  std::uint64_t id_;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<std::shared_ptr<Object>> roots_;
};

class SceneHandle {
 public:
  SceneHandle() = default;
  explicit SceneHandle(const std::shared_ptr<Scene>& scene) : scene_(scene) {}

  // True while the scene is loaded.
  bool IsValid() const;
  // The scene's name, or "" for an invalid handle.
  std::string Name() const;
  // The scene's root objects in the scene's order; empty for an invalid handle.
  std::vector<Object*> RootObjects() const;
  // The scene, or null once it is gone.
  Scene* Get() const;

  friend bool operator==(const SceneHandle& a, const SceneHandle& b) { return a.Get() == b.Get(); }

 private:
  std::weak_ptr<Scene> scene_;
};

}  // namespace platform
