/*
 * Moves work between the main thread and a small pool: Run queues a job, WorkerLoop takes it, the
 * job posts its result, and Drain runs that on its caller's thread. One mutex guards both queues,
 * running_ and stopping_, and is let go before a job or posted work runs, so these may post again.
 * The free functions choose their queues by a thread-local pointer first, then by the engine
 * context.
 */
#include "platform/async/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/base/EngineContext.h"
#include "platform/base/Log.h"

namespace platform::mainthread {
namespace {
thread_local WorkerQueues* queuesOfThisWorker = nullptr;

WorkerQueues& QueuesOfThisThread() {
  if (WorkerQueues* queues = queuesOfThisWorker) return *queues;
  WorkerQueues* current = EngineContext::Current().Link<WorkerQueues>();
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}
}  // namespace

bool HasQueues() noexcept {
  return queuesOfThisWorker != nullptr || EngineContext::Current().Link<WorkerQueues>() != nullptr;
}

void Post(std::function<void()> work) { QueuesOfThisThread().Post(std::move(work)); }
void RunOnWorker(std::function<void()> work) { QueuesOfThisThread().Run(std::move(work)); }

WorkerQueues::~WorkerQueues() {
  Shutdown();
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that a worker between testing its wait condition and going to sleep
    // cannot miss it.
    stopping_ = true;
  }
  jobReady_.notify_all();
  for (auto& worker : workers_) worker.request_stop();
  workers_.clear();
}

void WorkerQueues::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
  }
  changed_.notify_all();
  if (onPost_) onPost_();
}

bool WorkerQueues::HasPosted() {
  std::lock_guard lock(mutex_);
  return !posted_.empty();
}

void WorkerQueues::Run(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (workers_.empty()) {
      // hardware_concurrency may give 0 when the count is unknown, which becomes 2 workers; 16
      // becomes 4.
      unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
      for (unsigned i = 0; i < count; ++i)
        workers_.emplace_back([this](std::stop_token stop) { WorkerLoop(stop); });
    }
    // Counted when queued, not when started, so waiting for 0 covers jobs no worker has taken yet.
    ++running_;
    jobs_.push_back(std::move(work));
  }
  jobReady_.notify_one();
}

void WorkerQueues::Drain(bool waitForWorkers) {
  std::deque<std::function<void()>> batch;
  {
    std::unique_lock lock(mutex_);
    if (waitForWorkers) changed_.wait(lock, [&] { return running_ == 0; });
    // Nothing posted (the usual frame): leave before a deque is made, as making one allocates.
    if (posted_.empty()) return;
    // Work posted while the batch runs lands in the emptied posted_ and waits for the next drain.
    batch.swap(posted_);
  }
  for (auto& work : batch) {
    try {
      work();
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
}

void WorkerQueues::Shutdown() {
  std::deque<std::function<void()>> dropped;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return running_ == 0; });
    dropped.swap(posted_);
  }
  // Dropped outside the lock: what a dropped job captured may post as it goes.
  dropped.clear();
}

void WorkerQueues::WorkerLoop(std::stop_token stop) {
  queuesOfThisWorker = this;
  if (onWorkerStart_) onWorkerStart_();
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      jobReady_.wait(lock, [&] { return stopping_ || stop.stop_requested() || !jobs_.empty(); });
      // A stop request alone does not end the loop: jobs still queued are taken first.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (...) {
      log::UnhandledCurrent();
    }
    job = nullptr;  // what the job captured goes before it counts as finished
    {
      std::lock_guard lock(mutex_);
      // Lowered only after the job has run, so whatever it posted is already in posted_ when a
      // waiting Drain sees 0.
      --running_;
    }
    changed_.notify_all();
  }
}

}  // namespace platform::mainthread
