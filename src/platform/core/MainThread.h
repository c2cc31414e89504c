#pragma once
// The main-thread queue and the platform's worker threads. Workers exist only inside the
// platform (file and web I/O, scene parsing, picture decoding); they hand their results
// back through this queue, which the engine drains once a frame on the main thread.
#include <functional>

namespace platform::mainthread {

// Queues `work` to run on the main thread at the next drain. Safe from any thread.
void Post(std::function<void()> work);

// Runs `work` on a worker thread. The job counts as running until `work` returns, so a
// deterministic (manual-clock) engine can wait for it before draining the queue.
void RunOnWorker(std::function<void()> work);

// Runs everything queued so far on the calling (main) thread. With `waitForWorkers`, it
// first waits until no worker job is running, so results posted by them are included.
void Drain(bool waitForWorkers);

// Blocks for up to `seconds` or until something is posted.
void WaitForPost(double seconds);

// Number of worker jobs not yet returned.
int RunningJobs();

// Waits for every running job, then drops whatever is queued without running it.
void Shutdown();

}  // namespace platform::mainthread
