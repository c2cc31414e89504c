/*
 * Carries work to a small pool of threads through one queue and back to the draining thread
 * through another. One mutex guards both queues and the count of unfinished jobs. The free
 * functions forward to a single instance built on first use, so the first call starts the threads.
 */
#include "platform/core/MainThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace platform::mainthread {
namespace {

class Queues {
 public:
  Queues() {
    // hardware_concurrency may answer 0 when the count is unknown, which gives 2 threads; 16 cores
    // give 4.
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this](std::stop_token stop) { WorkerLoop(stop); });
  }
  ~Queues() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex so that a worker between testing its condition and going to sleep
      // cannot miss the wake-up.
      stopping_ = true;
    }
    jobReady_.notify_all();
    for (auto& worker : workers_) worker.request_stop();
    workers_.clear();
  }

  void Post(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      posted_.push_back(std::move(work));
    }
    changed_.notify_all();
  }

  void Run(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      // Counted when queued, not when started, so a waiter never sees 0 while a job still sits in
      // the queue.
      ++running_;
      jobs_.push_back(std::move(work));
    }
    jobReady_.notify_one();
  }

  void Drain(bool waitForWorkers) {
    std::deque<std::function<void()>> batch;
    {
      std::unique_lock lock(mutex_);
      if (waitForWorkers) changed_.wait(lock, [&] { return running_ == 0; });
      // The batch runs without the lock, so work may call Post; what it posts waits for the next
      // drain.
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

  void WaitForPost(double seconds) {
    std::unique_lock lock(mutex_);
    // Finished jobs signal changed_ too; the condition keeps such a wake-up from ending the wait
    // early.
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !posted_.empty(); });
  }

  int Running() {
    std::lock_guard lock(mutex_);
    return running_;
  }

  void Shutdown() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return running_ == 0; });
    posted_.clear();
  }

 private:
  void WorkerLoop(std::stop_token stop) {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        jobReady_.wait(lock, [&] { return stopping_ || stop.stop_requested() || !jobs_.empty(); });
        // Tested on the queue alone, so jobs still queued at shutdown run before the thread ends.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      try {
        job();
      } catch (...) {
        log::UnhandledCurrent();
      }
      {
        std::lock_guard lock(mutex_);
        --running_;
      }
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable jobReady_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  std::deque<std::function<void()>> posted_;
  int running_ = 0;
  bool stopping_ = false;
  std::vector<std::jthread> workers_;
};

Queues& Get() {
  static Queues queues;
  return queues;
}

}  // namespace

void Post(std::function<void()> work) { Get().Post(std::move(work)); }
void RunOnWorker(std::function<void()> work) { Get().Run(std::move(work)); }
void Drain(bool waitForWorkers) { Get().Drain(waitForWorkers); }
void WaitForPost(double seconds) { Get().WaitForPost(seconds); }
int RunningJobs() { return Get().Running(); }
void Shutdown() { Get().Shutdown(); }

}  // namespace platform::mainthread
