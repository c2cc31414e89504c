#pragma once
// Ref<T>: a checked, non-owning reference to a component (class or interface) or an
// object, as scene fields hold them. Using it after its target was destroyed throws
// MissingObject instead of touching freed memory; `->` keeps the target alive for the
// length of the call.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/base/Errors.h"
#include "platform/core/Object.h"
// Where a Ref is, its field traits are too.
#include "platform/core/ReferenceFields.h"

namespace platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(Share(target)), assigned_(target != nullptr) {}
  Ref(T& target) : Ref(&target) {}
  Ref(const std::shared_ptr<T>& target) : target_(target), assigned_(target != nullptr) {}

  // True when a target was assigned, whether or not it still exists.
  bool IsAssigned() const noexcept { return assigned_; }
  // True when the target exists and has not been destroyed.
  bool IsAlive() const { return TryGet() != nullptr; }
  explicit operator bool() const { return IsAlive(); }

  // The live target; throws MissingObject when it is unassigned or destroyed.
  std::shared_ptr<T> Get() const {
    auto locked = target_.lock();
    if (!locked) throw MissingObject(assigned_ ? DestroyedMessage() : UnassignedMessage());
    if (IsDestroyedTarget(locked.get())) throw MissingObject(DestroyedMessage());
    return locked;
  }
  std::shared_ptr<T> operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  // The live target or null, without throwing.
  T* TryGet() const {
    auto locked = target_.lock();
    return locked && !IsDestroyedTarget(locked.get()) ? locked.get() : nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.TryGet() == b.TryGet(); }

 private:
  static std::shared_ptr<T> Share(T* target) {
    if (!target) return nullptr;
    if constexpr (std::is_base_of_v<Object, T> || std::is_base_of_v<Component, T>) {
      return std::shared_ptr<T>(target->shared_from_this(), target);
    } else {
      auto* component = dynamic_cast<Component*>(target);
      if (!component) throw MissingObject("a reference must point to a component or an object");
      return std::shared_ptr<T>(component->shared_from_this(), target);
    }
  }
  static bool IsDestroyedTarget(const T* target) {
    if constexpr (std::is_base_of_v<Object, T> || std::is_base_of_v<Component, T>) {
      return target->IsDestroyed();
    } else {
      auto* component = dynamic_cast<const Component*>(target);
      return !component || component->IsDestroyed();
    }
  }
  static std::string DestroyedMessage() {
    return "The referenced object has been destroyed but you are still trying to access it.";
  }
  static std::string UnassignedMessage() { return "The reference has not been assigned."; }

  std::weak_ptr<T> target_;
  bool assigned_ = false;
};

}  // namespace platform
