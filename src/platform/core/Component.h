#pragma once
// Component: behaviour attached to an Object. The engine calls its hooks on the main
// thread: Awake when it is created with its object active (or when the object first
// becomes active), Start before its first Update, Update once a frame while active and
// enabled for a component that asks for it (SetNeedsUpdate), OnDestroy when its object is
// destroyed (only if Awake ran).
//
// Components are owned through std::shared_ptr by their object; a member coroutine
// keeps its component's memory alive (see Task.h), and after destruction every checked
// use throws MissingObject. The listeners it added as (this, member function) go when it
// is destroyed, removed or not.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/base/Connection.h"
#include "platform/scene/Authored.h"

namespace platform {

class Object;
class Engine;
class SceneManager;

class Component : public Authored, public std::enable_shared_from_this<Component>, public ConnectionOwner {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // The object this component is attached to. Throws MissingObject once destroyed.
  Object& GetObject() const;
  // The first component of type T (a class or an interface) on the same object, or null.
  template <class T>
  T* GetComponent() const;

  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const noexcept { return destroyed_; }
  // Throws MissingObject naming `what` when this component has been destroyed.
  void CheckAlive(const char* what = nullptr) const;

  // The type name used in scene files and messages (the registered name, or the C++ name).
  std::string TypeName() const;

  // Keeps this component's memory alive; taken by the promise of member coroutines.
  std::shared_ptr<const void> KeepAliveHandle() const { return shared_from_this(); }

  // Runs `routine` as an owned routine: it is destroyed, without running further, when
  // this component is destroyed. Finished routines are dropped; an error that escapes
  // one is logged as unhandled.
  void StartRoutine(Task<> routine);

 protected:
  virtual void Awake() {}
  virtual void Start() {}
  // Runs once a frame only while the component asks for it (SetNeedsUpdate), and in the
  // frames in which the tree changed while it watches those (SetUpdatesOnTreeChanges).
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Called when `Enabled()` changes, and when the object's active state in the hierarchy
  // changes, after Awake. Widgets use it to mark themselves for repaint.
  virtual void OnActiveChanged() {}
  // Called when a direct child of its object is shown or hidden (layout groups re-place).
  virtual void OnChildActiveChanged() {}

  // Puts this component on the engine's per-frame list (true) or takes it off (false, the
  // default), at any time while alive, from the constructor on: only a component that asks
  // has Update called every frame, and one that only moves now and then leaves while at
  // rest, so an idle frame neither visits it nor keeps the loop awake.
  void SetNeedsUpdate(bool needed);
  // While on, Update also runs in the frames in which the object tree changed (see
  // TreeChanges), on the per-frame list or not: one that keeps something in step with the
  // tree need not be visited in the others.
  void SetUpdatesOnTreeChanges(bool on);

 private:
  friend class Object;
  friend class Engine;
  friend class SceneManager;
  friend class ComponentLifecycle;

  void StopRoutines() noexcept;
  void ReapRoutines();
  // Asks the engine to consider this component for Start (after Awake, or when shown or
  // enabled again).
  void QueueStart();
  // Whether the engine must visit it every frame: it asked to be, or owns routines to reap.
  bool NeedsFrames() const noexcept { return needsUpdate_ || !routines_.empty(); }
  // Whether the next frame must come, as far as this listed component knows: its Update
  // runs every frame, or a routine of it has finished and waits to be reaped.
  bool NeedsNextFrame() const noexcept;

  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  Engine* engine_ = nullptr;
  std::size_t updateSlot_ = kNoSlot;
  std::size_t treeSlot_ = kNoSlot;
  bool needsUpdate_ = false;
  bool watchesTree_ = false;
  Object* object_ = nullptr;
  std::weak_ptr<Object> objectRef_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  std::vector<Task<>> routines_;
};

}  // namespace platform

#include "platform/core/Object.h"

namespace platform {
template <class T>
T* Component::GetComponent() const {
  return GetObject().template GetComponent<T>();
}
}  // namespace platform
