#pragma once
// Object: a named node of a scene with an active flag, a rect transform, children and
// components. Objects are owned by their scene (roots) or their parent (children).
// Destroy() is deferred to the engine's destruction point of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/TreeChanges.h"

namespace platform {

class Component;
class Scene;
class SceneManager;

class Object : public std::enable_shared_from_this<Object> {
 public:
  // Creates a root object of `scene`, or a child of `parent` (which must be in `scene`).
  static Object& Create(std::string name, Scene& scene, Object* parent = nullptr);
  // Creates a root object of the engine's active scene (the newest loaded one).
  static Object& Create(std::string name);

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetActive(bool active);
  bool ActiveSelf() const noexcept { return active_; }
  // Kept up to date as objects are shown and hidden, so asking walks no parents.
  bool ActiveInHierarchy() const noexcept { return activeInHierarchy_ && !destroyed_; }

  const RectTransform& Rect() const noexcept { return rect_; }
  // Each setter that really changes the rect counts as a change of the tree (see
  // TreeChanges); one that changes nothing does nothing.
  void SetRect(const RectTransform& rect);
  void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
  void SetPivot(Vec2 pivot) { SetRectPart(&RectTransform::pivot, pivot); }
  void SetPosition(Vec2 position) { SetRectPart(&RectTransform::position, position); }
  void SetSize(Vec2 size) { SetRectPart(&RectTransform::size, size); }
  void SetScale(Vec3 scale) { SetRectPart(&RectTransform::scale, scale); }

  Object* Parent() const noexcept { return parent_; }
  const std::vector<std::shared_ptr<Object>>& Children() const noexcept { return children_; }
  Object* FindChild(std::string_view name) const;

  // The first component of type T (class or interface) on this object, or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_)
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
  }
  template <class T>
  std::shared_ptr<T> GetComponentShared() const {
    for (const auto& component : components_)
      if (auto found = std::dynamic_pointer_cast<T>(component)) return found;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const noexcept { return components_; }

  // Adds a component; Awake runs at once when the object is active in the hierarchy.
  template <class T, class... Args>
    requires std::is_base_of_v<Component, T>
  T& AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), true);
    return ref;
  }
  // Adds a component without running Awake (the scene loader wakes components itself).
  void Attach(std::shared_ptr<Component> component, bool wake);

  Scene& GetScene() const;
  // Moves this object's root to the persistent scene, which no single-mode load removes.
  void KeepAcrossScenes();

  // Marks this object and its children for destruction at the frame's destruction point.
  void Destroy();
  bool IsDestroyed() const noexcept { return destroyed_; }
  bool IsDestroyPending() const noexcept { return destroyPending_; }

  // "Scene/Parent/Child" style path from the root.
  std::string Path() const;

  // The TreeChanges version at which the rect last changed (0: never since it was made), so
  // that whoever keeps placements can tell which subtrees moved.
  std::uint64_t RectChangedAt() const noexcept { return rectChangedAt_; }

 private:
  template <class Part>
  void SetRectPart(Part RectTransform::*part, Part value) {
    RectTransform rect = rect_;
    rect.*part = value;
    SetRect(rect);
  }
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class ComponentLifecycle;
  explicit Object(std::string name) : name_(std::move(name)) {}

  void WakeComponents();
  void NotifyActiveChanged();
  // Recomputes the kept hierarchy state of this object and those below it.
  void RefreshActiveInHierarchy() noexcept;

  std::string name_;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool destroyPending_ = false;
  RectTransform rect_;
  std::uint64_t rectChangedAt_ = 0;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace platform
