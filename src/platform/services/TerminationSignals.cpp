/*
 * Blocks the two signals in the calling thread, then leaves a detached thread waiting to end the
 * process.
 */
#include "platform/services/TerminationSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/base/Log.h"
#include "platform/services/File.h"

namespace platform {

void EndOnTerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // Comes before the thread is created so that it inherits the mask; sigwait needs its signals
  // blocked.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    int received = 0;
    while (sigwait(&signals, &received) != 0) {
    }
    // Ends with status 143 for SIGTERM (15) and 130 for SIGINT (2).
    File::EndAllWrites();
    log::Info(std::string("Ending on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
    log::Flush();
    ::_exit(128 + received);
  }).detach();
}

}  // namespace platform
