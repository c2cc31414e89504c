#include "platform/base/EngineContext.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::atomic<EngineContext*> current{nullptr};
std::atomic<std::thread::id> currentThread{};
thread_local EngineContext* contextOfThisWorker = nullptr;

}  // namespace

std::size_t context_detail::NextSlot() noexcept {
  static std::atomic<std::size_t> next{0};
  std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
  if (slot >= kSlots) {
    std::fputs("EngineContext: more slot types than kSlots; raise it\n", stderr);
    std::abort();
  }
  return slot;
}

EngineContext::EngineContext(const EngineContext* parent) : parent_(parent) {
  if (!parent) return;
  std::lock_guard lock(parent->mutex_);
  for (std::size_t slot = 0; slot < context_detail::kSlots; ++slot) {
    if (!parent->ownedStates_[slot]) continue;
    copies_[slot] = parent->copies_[slot];
    ownedStates_[slot] = copies_[slot](parent->ownedStates_[slot].get());
    states_[slot].store(ownedStates_[slot].get(), std::memory_order_release);
  }
}

EngineContext::~EngineContext() {
  // Objects may still use states as they go (a cache logging its last words).
  objects_.Clear();
  for (std::size_t slot = context_detail::kSlots; slot-- > 0;) {
    states_[slot].store(nullptr, std::memory_order_release);
    ownedStates_[slot].reset();
  }
}

void* EngineContext::MakeState(std::size_t slot, Make make, Copy copy) const {
  std::lock_guard lock(mutex_);
  if (void* found = states_[slot].load(std::memory_order_acquire)) return found;
  // Made in the enclosing context first, so every context shares one lineage of the state
  // (the log's sinks made inside an engine are still the root's after it).
  ownedStates_[slot] = parent_ ? copy(parent_->MakeState(slot, make, copy)) : make();
  copies_[slot] = copy;
  states_[slot].store(ownedStates_[slot].get(), std::memory_order_release);
  return ownedStates_[slot].get();
}

EngineContext& EngineContext::Root() {
  // Never destroyed: code that runs as the process exits may still log. Open files are
  // flushed by exit() all the same.
  static EngineContext* root = new EngineContext(nullptr);
  return *root;
}

EngineContext& EngineContext::Current() noexcept {
  EngineContext* context = current.load(std::memory_order_acquire);
  return context ? *context : Root();
}

EngineContext& EngineContext::OfThisThread() noexcept {
  if (EngineContext* context = contextOfThisWorker) return *context;
  if (currentThread.load(std::memory_order_acquire) == std::this_thread::get_id())
    if (EngineContext* context = current.load(std::memory_order_acquire)) return *context;
  return Root();
}

void EngineContext::UseOnThisWorker(EngineContext* context) noexcept { contextOfThisWorker = context; }

CurrentContext::CurrentContext(EngineContext& context) noexcept
    : context_(context),
      previous_(current.load(std::memory_order_acquire)),
      previousThread_(currentThread.load(std::memory_order_acquire)) {
  currentThread.store(std::this_thread::get_id(), std::memory_order_release);
  current.store(&context, std::memory_order_release);
}

CurrentContext::~CurrentContext() {
  if (current.load(std::memory_order_acquire) != &context_) {
    std::fputs(
        "EngineContext: an engine's context was left while one made after it is still current "
        "(engines must end in the reverse order of their start); aborting\n",
        stderr);
    std::fflush(stderr);
    std::abort();
  }
  current.store(previous_, std::memory_order_release);
  currentThread.store(previousThread_, std::memory_order_release);
}

}  // namespace platform
