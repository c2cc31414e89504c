#pragma once
// The main-thread queue and the platform's worker threads. Workers exist only inside the
// platform (file and web I/O, scene parsing, picture decoding); they hand their results
// back through this queue, which the engine drains once a frame on the main thread.
//
// Each engine owns its queues and its workers (WorkerQueues) and makes them current while
// it runs. The free functions below pick the right ones: on a worker thread, those that
// run the worker; on the main thread, the current ones. Threading contract: a job runs on
// a worker of the queues that were current when it was queued, and their owner waits for
// it before it goes, so a job may use what that owner hands to workers (the engine: its
// picture cache, the component registry read-only, its queue) but nothing else of it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::mainthread {

// Queues `work` to run on the main thread at the next drain. Safe from any platform
// thread; throws std::logic_error on the main thread when no queues are current.
void Post(std::function<void()> work);

// Runs `work` on a worker thread of the current queues. The job counts as running until
// `work` returns, so a deterministic (manual-clock) engine can wait for it before draining
// the queue. Main thread only.
void RunOnWorker(std::function<void()> work);

// Whether Post and RunOnWorker have queues to use here (a worker's, or the current engine's).
bool HasQueues() noexcept;

// One engine's main-thread queue and its worker threads (started on first use).
class WorkerQueues {
 public:
  // `onWorkerStart` runs first on each worker thread (the owner marks the thread its own).
  // `onPost` runs after each Post, on the posting thread (the owner wakes its sleeping loop);
  // it must be safe from any thread.
  explicit WorkerQueues(std::function<void()> onWorkerStart = {}, std::function<void()> onPost = {})
      : onWorkerStart_(std::move(onWorkerStart)), onPost_(std::move(onPost)) {}
  WorkerQueues(const WorkerQueues&) = delete;
  WorkerQueues& operator=(const WorkerQueues&) = delete;
  // Shuts down, then stops and joins the workers.
  ~WorkerQueues();

  void Post(std::function<void()> work);
  void Run(std::function<void()> work);
  // Runs everything queued so far on the calling (main) thread. With `waitForWorkers`, it
  // first waits until no worker job is running, so results posted by them are included.
  void Drain(bool waitForWorkers);
  // Waits for every running job, then drops whatever is queued without running it.
  void Shutdown();
  // Whether anything posted waits for the next drain.
  bool HasPosted();

 private:
  void WorkerLoop(std::stop_token stop);

  std::function<void()> onWorkerStart_;
  const std::function<void()> onPost_;
  std::mutex mutex_;
  std::condition_variable jobReady_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  std::deque<std::function<void()>> posted_;
  int running_ = 0;
  bool stopping_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace platform::mainthread
