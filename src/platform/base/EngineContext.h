#pragma once
// EngineContext: everything one engine owns for the rest of the platform, in one place,
// so no per-engine service lives in a plain static. A context holds three kinds of slot,
// each found by type in constant time:
//   - links: parts the engine owns itself and makes current (the engine, its scheduler,
//     its worker queues...). A new context starts with none.
//   - states: values a new context starts from a copy of the enclosing one's (paths, the
//     language, the opener, the log's sinks, the counters...), so an engine sees what was
//     set up before it and what it changes stays its own.
//   - objects: the Services one engine owns (its picture cache, its ad network), made on
//     first use and never inherited.
// The root context stands for "no engine": it is current while no engine runs and keeps
// what is set up before one starts. Engines nest: CurrentContext makes a context current
// and must be left in the reverse order of entering, which is checked in every build.
//
// Threading: a worker thread of an engine sees that engine's context (UseOnThisWorker);
// the thread that made a context current sees it; any other thread sees the root, never a
// context that may go away under it. Finding or making a slot is safe from any thread;
// what a slot's value does from there is its own contract.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/base/Services.h"

namespace platform {

namespace context_detail {
inline constexpr std::size_t kSlots = 48;
std::size_t NextSlot() noexcept;
template <class T>
std::size_t SlotOf() noexcept {
  static const std::size_t slot = NextSlot();
  return slot;
}
}  // namespace context_detail

class EngineContext {
 public:
  // A context that starts from a copy of `parent`'s states (none for the root).
  explicit EngineContext(const EngineContext* parent);
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;
  ~EngineContext();

  // The context of no engine.
  static EngineContext& Root();
  // The innermost current context, whichever thread made it current; the root when none is.
  static EngineContext& Current() noexcept;
  // The context the calling thread sees (see the threading note above).
  static EngineContext& OfThisThread() noexcept;
  // Makes `context` the one the calling worker thread sees, for the rest of its life.
  static void UseOnThisWorker(EngineContext* context) noexcept;

  // ---- links ----
  template <class T>
  T* Link() const noexcept {
    return static_cast<T*>(links_[SlotOf<T>()].load(std::memory_order_acquire));
  }
  template <class T>
  void SetLink(T* part) noexcept {
    links_[SlotOf<T>()].store(const_cast<std::remove_cv_t<T>*>(part), std::memory_order_release);
  }

  // ---- states ----
  // The state of type T. One this context lacks is copied from the enclosing context's
  // (made there first when it lacks it too); the root default-constructs it. T must be
  // copyable.
  template <class T>
  T& State() {
    const std::size_t slot = SlotOf<T>();
    if (void* found = states_[slot].load(std::memory_order_acquire)) return *static_cast<T*>(found);
    return *static_cast<T*>(MakeState(slot, [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
                                      [](const void* from) {
                                        return std::static_pointer_cast<void>(
                                            std::make_shared<T>(*static_cast<const T*>(from)));
                                      }));
  }

  // ---- objects ----
  Services& Objects() noexcept { return objects_; }

 private:
  using Make = std::shared_ptr<void> (*)();
  using Copy = std::shared_ptr<void> (*)(const void*);
  template <class T>
  static std::size_t SlotOf() noexcept {
    return context_detail::SlotOf<std::remove_cv_t<T>>();
  }
  void* MakeState(std::size_t slot, Make make, Copy copy) const;

  friend class CurrentContext;

  // Outlives this one: contexts end in the reverse order of their start.
  const EngineContext* parent_;
  mutable std::mutex mutex_;  // making or copying states
  std::array<std::atomic<void*>, context_detail::kSlots> links_{};
  mutable std::array<std::atomic<void*>, context_detail::kSlots> states_{};
  mutable std::array<std::shared_ptr<void>, context_detail::kSlots> ownedStates_{};
  mutable std::array<Copy, context_detail::kSlots> copies_{};
  Services objects_;
};

// Makes a context current on the calling thread for its lifetime. Scopes must end in the
// reverse order of their start; one that ends while a later one is still current is a
// fault that would leave "current" pointing at a dead context, so it is reported on
// standard error and the process aborts, in every build.
class CurrentContext {
 public:
  explicit CurrentContext(EngineContext& context) noexcept;
  ~CurrentContext();
  CurrentContext(const CurrentContext&) = delete;
  CurrentContext& operator=(const CurrentContext&) = delete;

 private:
  EngineContext& context_;
  EngineContext* previous_;
  std::thread::id previousThread_;
};

}  // namespace platform
