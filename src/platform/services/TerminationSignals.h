#pragma once
// Ending on SIGTERM and SIGINT, promptly, whatever the threads are doing: the signals are
// blocked in every thread and one thread of their own waits for them. When one comes, the
// temporaries of unfinished writes are removed (no write starts another), the log is
// written out, and the process ends with status 128 + the signal's number without running
// anything else, so no worker, lock or blocked read can hold it up.
namespace platform {

// Call first thing in main, before any other thread starts, so that every thread
// inherits the blocked signals. Programs it starts get an empty signal mask.
void EndOnTerminationSignals();

}  // namespace platform
