/*
 * Keeps a component's flags and routines in step with the engine's start, per-frame and tree
 * lists. Before the engine tracks it, engine_ is null and requests only set flags, which
 * Engine::Track reads when it lists the component. A started routine also puts it on the per-frame
 * list; the engine reaps finished routines after Update and unlists the component once nothing
 * needs frames.
 */
#include "platform/core/Component.h"

#include <typeinfo>

#include "platform/async/Forget.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/TreeChanges.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

Component::~Component() {
  // Those lists hold raw pointers, so this one must be taken off before its memory goes.
  if (engine_) engine_->Untrack(*this);
}

void Component::SetNeedsUpdate(bool needed) {
  if (needsUpdate_ == needed) return;
  needsUpdate_ = needed;
  if (!engine_) return;
  // Routines still owned keep it listed after needed turns false, so they can be reaped.
  if (needed)
    engine_->ListForFrames(*this);
  else if (!NeedsFrames())
    engine_->UnlistFromFrames(*this);
}

void Component::SetUpdatesOnTreeChanges(bool on) {
  watchesTree_ = on;
  if (engine_) engine_->WatchTree(*this, on);
}

bool Component::NeedsNextFrame() const noexcept {
  if (needsUpdate_) return true;
  for (const Task<>& routine : routines_)
    if (routine.IsDone()) return true;
  return false;
}

void Component::QueueStart() {
  if (engine_ && !started_ && !destroyed_) engine_->QueueStart(*this);
}

Object& Component::GetObject() const {
  auto object = objectRef_.lock();
  // CheckAlive throws on this same condition, so object_ is dereferenced only while the object
  // lives.
  if (destroyed_ || !object) CheckAlive();
  return *object_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  CheckAlive();
  enabled_ = enabled;
  TreeChanges::Mark();
  if (enabled) QueueStart();
  if (awoken_) OnActiveChanged();
}

bool Component::IsActiveAndEnabled() const {
  if (destroyed_ || !enabled_) return false;
  // No lock: this runs for every updating component every frame, on the main thread.
  return !objectRef_.expired() && object_->ActiveInHierarchy();
}

void Component::CheckAlive(const char* what) const {
  if (!destroyed_ && !objectRef_.expired()) return;
  throw MissingObject("The " + (what ? std::string(what) : TypeName()) +
                      " has been destroyed but you are still trying to access it.");
}

std::string Component::TypeName() const {
  if (const ComponentType* type = ComponentRegistry::Global().TypeOf(*this)) return type->name;
  return typeid(*this).name();
}

void Component::StartRoutine(Task<> routine) {
  ReapRoutines();
  if (routine.IsDone()) {
    if (auto error = routine.Error()) log::Unhandled(error);
    return;
  }
  if (destroyed_) return;  // dropping the task destroys it without running further
  routines_.push_back(std::move(routine));
  if (engine_) engine_->ListForFrames(*this);
}

void Component::ReapRoutines() {
  // An escaped error is logged once, as its routine is erased in the same pass.
  std::erase_if(routines_, [](const Task<>& routine) {
    if (!routine.IsDone()) return false;
    if (auto error = routine.Error()) log::Unhandled(error);
    return true;
  });
}

void Component::StopRoutines() noexcept {
  // Moving them out first: destroying a routine may release this component's last owner.
  auto keep = weak_from_this().lock();
  // The member is emptied before a routine is destroyed, so code run by that destruction never
  // meets a vector mid-clear.
  auto routines = std::move(routines_);
  routines_.clear();
  routines.clear();
}

}  // namespace platform
