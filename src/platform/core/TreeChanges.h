#pragma once
// TreeChanges: a count of the changes to how the object tree is laid out for drawing
// (objects made, destroyed, shown, hidden or moved; components added or enabled; scenes
// loaded, unloaded or reordered). Whoever derives something from the whole tree, such as
// the draw list, keeps the version it was built at and redoes it only when it moved on, so
// an idle frame costs nothing that grows with the tree. Each engine counts its own tree's
// changes (a state of its context, starting from the enclosing count).
//
// A change of the tree's shape (Mark) also moves the structure version; a rect that moves
// (Move) moves only the version, and its object keeps the version it moved at, so the draw
// list can place again only the subtrees that moved instead of walking the tree again.
// Object's rect setters count only a real change, so reading a rectangle never does.
#include <atomic>
#include <cstdint>

#include "platform/base/EngineContext.h"

namespace platform {

class TreeChanges {
 public:
  static std::uint64_t Version() noexcept { return Count().value.load(std::memory_order_relaxed); }
  static std::uint64_t StructureVersion() noexcept { return Count().structure.load(std::memory_order_relaxed); }
  static void Mark() noexcept {
    Counter& count = Count();
    count.structure.fetch_add(1, std::memory_order_relaxed);
    count.value.fetch_add(1, std::memory_order_relaxed);
  }
  // A rect moved; answers the version it moved at.
  static std::uint64_t Move() noexcept { return Count().value.fetch_add(1, std::memory_order_relaxed) + 1; }

 private:
  struct Counter {
    Counter() = default;
    Counter(const Counter& other) noexcept
        : value(other.value.load(std::memory_order_relaxed)), structure(other.structure.load(std::memory_order_relaxed)) {}
    std::atomic<std::uint64_t> value{1};
    std::atomic<std::uint64_t> structure{1};
  };
  static Counter& Count() noexcept { return EngineContext::OfThisThread().State<Counter>(); }
};

}  // namespace platform
