#pragma once
// The main thread's timers: continuations due at a frame time, or in the next frame.
// The engine resumes them once a frame, in order of due time and then of scheduling, and
// makes its scheduler current while it runs. Main thread only.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

namespace platform {

class Scheduler {
 public:
  // A scheduled entry; cancelling it keeps its continuation from ever running.
  class Entry {
   public:
    void Cancel() noexcept { cancelled_ = true; }
    bool IsCancelled() const noexcept { return cancelled_; }

   private:
    friend class Scheduler;
    double due_ = 0;
    std::uint64_t notBeforeFrame_ = 0;
    std::uint64_t sequence_ = 0;
    std::coroutine_handle<> handle_;
    bool cancelled_ = false;
  };

  // Resumes `handle` in the first frame whose time is at or after `due`.
  std::shared_ptr<Entry> ResumeAt(double due, std::coroutine_handle<> handle);
  // Resumes `handle` in the next frame.
  std::shared_ptr<Entry> ResumeNextFrame(std::coroutine_handle<> handle);

  // Runs every entry due at `now` in frame `frame` that was scheduled before this call.
  void RunDue(double now, std::uint64_t frame);
  // Drops every entry without running it.
  void Clear();
  // The due time of the earliest entry still to run (a next-frame entry: the frame time it
  // was scheduled at), or infinity when none is. Drops cancelled entries it meets first.
  double NextDue();

  void SetFrame(std::uint64_t frame, double now) noexcept {
    frame_ = frame;
    now_ = now;
  }
  // The frame time given by the last SetFrame or RunDue.
  double Now() const noexcept { return now_; }

 private:
  struct Later {
    bool operator()(const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) const {
      if (a->due_ != b->due_) return a->due_ > b->due_;
      return a->sequence_ > b->sequence_;
    }
  };
  std::shared_ptr<Entry> Push(std::shared_ptr<Entry> entry);

  std::priority_queue<std::shared_ptr<Entry>, std::vector<std::shared_ptr<Entry>>, Later> queue_;
  std::uint64_t nextSequence_ = 0;
  std::uint64_t frame_ = 0;
  double now_ = 0;
};

}  // namespace platform
