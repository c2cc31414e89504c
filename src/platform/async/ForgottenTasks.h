#pragma once
// ForgottenTasks: the frames of forgotten tasks that have not finished yet, owned by one
// engine, which destroys them (without resuming them) when it shuts down. Main thread only.
#include <coroutine>
#include <unordered_set>

namespace platform {

class ForgottenTasks {
 public:
  ForgottenTasks() = default;
  ForgottenTasks(const ForgottenTasks&) = delete;
  ForgottenTasks& operator=(const ForgottenTasks&) = delete;
  ~ForgottenTasks() { DestroyAll(); }

  void Add(std::coroutine_handle<> frame) { frames_.insert(frame.address()); }
  // Called by a frame that finishes by itself, before it destroys itself.
  void Remove(std::coroutine_handle<> frame) noexcept { frames_.erase(frame.address()); }
  std::size_t Count() const noexcept { return frames_.size(); }

  // Destroys every frame still listed. Destroying one may resume another (its locals
  // answer a source that the other awaits), which then finishes and removes itself, or
  // forget new tasks: each frame leaves the list before it is destroyed, so none is
  // destroyed twice and none is left behind.
  void DestroyAll() noexcept;

 private:
  std::unordered_set<void*> frames_;
};

// The current forgotten tasks (the running engine's); throws std::logic_error when none are.
ForgottenTasks& CurrentForgottenTasks();

}  // namespace platform
