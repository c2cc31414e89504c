/*
 * Keeps suspended coroutines queued by due time and resumes the due ones in RunDue. Both Resume
 * functions give back the shared entry, through which a waiter can cancel; a cancelled entry stays
 * queued until it is popped. The handles are not owned: nothing here destroys a frame.
 */
#include "platform/async/Scheduler.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/base/EngineContext.h"
#include "platform/base/Log.h"

namespace platform {

Scheduler& CurrentScheduler() {
  Scheduler* current = EngineContext::Current().Link<Scheduler>();
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

double CurrentFrameTime() {
  Scheduler* current = EngineContext::Current().Link<Scheduler>();
  return current ? current->Now() : 0.0;
}

std::shared_ptr<Scheduler::Entry> Scheduler::Push(std::shared_ptr<Entry> entry) {
  entry->sequence_ = nextSequence_++;
  queue_.push(entry);
  return entry;
}

std::shared_ptr<Scheduler::Entry> Scheduler::ResumeAt(double due, std::coroutine_handle<> handle) {
  auto entry = std::make_shared<Entry>();
  entry->due_ = due;
  entry->handle_ = handle;
  return Push(std::move(entry));
}

std::shared_ptr<Scheduler::Entry> Scheduler::ResumeNextFrame(std::coroutine_handle<> handle) {
  auto entry = std::make_shared<Entry>();
  entry->due_ = now_;
  // due_ is already reached, so this field holds the entry back: queued in frame 10, it runs in
  // frame 11 at the earliest.
  entry->notBeforeFrame_ = frame_ + 1;
  entry->handle_ = handle;
  return Push(std::move(entry));
}

void Scheduler::RunDue(double now, std::uint64_t frame) {
  SetFrame(frame, now);
  // Entries queued during this call are numbered from here on: with a limit of 7, number 7 waits
  // for a later call, so a coroutine that keeps waiting cannot hold the loop forever.
  const std::uint64_t limit = nextSequence_;
  std::vector<std::shared_ptr<Entry>> deferred;
  while (!queue_.empty() && queue_.top()->due_ <= now) {
    auto entry = queue_.top();
    queue_.pop();
    if (entry->cancelled_) continue;
    if (entry->sequence_ >= limit || entry->notBeforeFrame_ > frame) {
      // Set aside, as pushing it back now would make the loop pop it again without end.
      deferred.push_back(std::move(entry));
      continue;
    }
    entry->cancelled_ = true;  // ran: a later Cancel from the awaiter is harmless
    try {
      entry->handle_.resume();
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
  for (auto& entry : deferred) queue_.push(std::move(entry));
}

// Drops cancelled entries from the top first, so an abandoned wait does not set the answer.
double Scheduler::NextDue() {
  while (!queue_.empty() && queue_.top()->cancelled_) queue_.pop();
  return queue_.empty() ? std::numeric_limits<double>::infinity() : queue_.top()->due_;
}

void Scheduler::Clear() {
  while (!queue_.empty()) queue_.pop();
}

}  // namespace platform
