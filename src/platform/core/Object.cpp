/*
 * Keeps the object tree, its active state and the wake-up of components in step. A change of the
 * active flag first refreshes the cached state of the subtree, then wakes components that became
 * visible for the first time, then notifies those already awake. Changes to the tree or to a rect
 * are reported to TreeChanges. Callbacks may alter the tree, so the loops that call them walk
 * copies of the lists.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace platform {

Object& Object::Create(std::string name, Scene& scene, Object* parent) {
  std::shared_ptr<Object> object(new Object(std::move(name)));
  object->scene_ = &scene;
  Object& ref = *object;
  TreeChanges::Mark();
  if (parent) {
    object->parent_ = parent;
    // A new object's own flag is true, so the parent's state alone decides.
    object->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    scene.roots_.push_back(std::move(object));
  }
  return ref;
}

Object& Object::Create(std::string name) { return Create(std::move(name), Engine::Current().Scenes().ActiveScene()); }

Object::~Object() {
  // A child kept alive elsewhere must not point at a freed parent.
  for (auto& child : children_) {
    child->parent_ = nullptr;
    // Without a parent, the child's state now follows its own flag alone.
    child->RefreshActiveInHierarchy();
  }
}

void Object::RefreshActiveInHierarchy() noexcept {
  const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
  // Descendants depend on this object only through this value, so an unchanged one ends the walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void Object::SetRect(const RectTransform& rect) {
  if (rect == rect_) return;
  rect_ = rect;
  rectChangedAt_ = TreeChanges::Move();
}

void Object::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
  RectTransform rect = rect_;
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  // Goes through SetRect once, so moving both anchors counts as one change.
  SetRect(rect);
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  const bool wasActive = ActiveInHierarchy();
  active_ = active;
  TreeChanges::Mark();
  RefreshActiveInHierarchy();
  // Under a hidden parent only the own flag changes: the state was false and stays false, so
  // nobody is woken or told.
  if (wasActive == ActiveInHierarchy()) return;
  if (active) WakeComponents();
  NotifyActiveChanged();
  if (parent_) {
    auto siblings = parent_->components_;
    for (auto& component : siblings)
      if (component->awoken_ && !component->destroyed_) {
        try {
          component->OnChildActiveChanged();
        } catch (...) {
          log::UnhandledCurrent();
        }
      }
  }
}

void Object::NotifyActiveChanged() {
  auto components = components_;
  for (auto& component : components)
    if (component->awoken_ && !component->destroyed_) {
      component->QueueStart();
      try {
        component->OnActiveChanged();
      } catch (...) {
        log::UnhandledCurrent();
      }
    }
  auto children = children_;
  for (auto& child : children)
    if (child->active_) child->NotifyActiveChanged();
}

// Looks at direct children only and answers the first match; one merely pending destruction is
// still found.
Object* Object::FindChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name_ == name && !child->destroyed_) return child.get();
  return nullptr;
}

void Object::Attach(std::shared_ptr<Component> component, bool wake) {
  if (destroyed_) throw MissingObject("cannot add a component to the destroyed object \"" + name_ + "\"");
  component->object_ = this;
  component->objectRef_ = weak_from_this();
  components_.push_back(component);
  TreeChanges::Mark();
  if (Engine::HasCurrent()) Engine::Current().Track(component);
  if (wake && ActiveInHierarchy() && !component->awoken_) {
    // Set before Awake so that a nested wake-up cannot run it twice. An exception from Awake
    // reaches the caller here, with the component already attached.
    component->awoken_ = true;
    component->QueueStart();
    component->Awake();
  }
}

void Object::WakeComponents() {
  if (!ActiveInHierarchy()) return;
  // Keep this object alive: an Awake may destroy things or add components.
  auto self = shared_from_this();
  auto components = components_;
  for (auto& component : components) {
    if (component->awoken_ || component->destroyed_) continue;
    component->awoken_ = true;
    component->QueueStart();
    try {
      component->Awake();
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
  // Copied after the Awake calls, so children they created are visited too.
  auto children = children_;
  for (auto& child : children) child->WakeComponents();
}

Scene& Object::GetScene() const {
  if (!scene_) throw MissingObject("the object \"" + name_ + "\" belongs to no scene");
  return *scene_;
}

void Object::KeepAcrossScenes() {
  Object* root = this;
  while (root->parent_) root = root->parent_;
  Engine::Current().Scenes().MoveToPersistent(*root);
}

void Object::Destroy() {
  if (destroyed_ || destroyPending_) return;
  // Until the queued destruction is carried out, the object still counts as active; this flag
  // makes repeated calls do nothing.
  destroyPending_ = true;
  TreeChanges::Mark();
  Engine::Current().Scenes().QueueDestroy(*this);
}

std::string Object::Path() const {
  std::string path = name_;
  // Builds from the leaf upwards: "Button", then "Menu/Button", and last the scene name in front,
  // as in "Main/Menu/Button".
  for (const Object* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
  if (scene_) path = scene_->Name() + "/" + path;
  return path;
}

}  // namespace platform
