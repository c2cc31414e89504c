#pragma once
// The main-thread queue and the platform's worker threads. Workers exist only inside the
// platform (file and web I/O, scene parsing, picture decoding); they hand their results
// back through this queue, which the engine drains once a frame on the main thread.
//
// Each engine owns its queues and its workers (WorkerQueues). The free functions below
// pick the right ones: on a worker thread, those of the engine that runs the worker; on
// the main thread, those of the current engine. Threading contract: a job runs on a
// worker of the engine that was current when it was queued, and that engine waits for
// it before it goes, so a job may use what the engine owns for workers (its picture
// cache, the component registry read-only, its queue) but nothing else of it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
class Engine;
}

namespace platform::mainthread {

// Queues `work` to run on the main thread at the next drain. Safe from any platform
// thread; throws std::logic_error on the main thread when no engine is running.
void Post(std::function<void()> work);

// Runs `work` on a worker thread of the current engine. The job counts as running until
// `work` returns, so a deterministic (manual-clock) engine can wait for it before draining
// the queue. Main thread only.
void RunOnWorker(std::function<void()> work);

// The engine whose worker is the calling thread, or null on any other thread.
Engine* EngineOfThisWorker() noexcept;

// One engine's main-thread queue and its worker threads (started on first use).
class WorkerQueues {
 public:
  explicit WorkerQueues(Engine& owner) : owner_(owner) {}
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

 private:
  void WorkerLoop(std::stop_token stop);

  Engine& owner_;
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
