// ending_signals_probe OUT: a process caught where SIGTERM used to be unable to end it.
// Every thread ending signals can meet is busy: one is blocked for good in a read of a FIFO
// that has no writer, one keeps replacing OUT/data/target.bin (a temporary is being written
// nearly all the time), and the main thread waits in a blocked read too. It prints "ready"
// once the first replacement is done; only the ending signals can stop it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/base/ByteBuffer.h"
#include "platform/base/Log.h"
#include "platform/services/File.h"
#include "platform/services/TerminationSignals.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void BlockedRead(const fs::path& fifo) {
  const int fd = ::open(fifo.c_str(), O_RDONLY);  // blocks: no writer ever comes
  char byte = 0;
  for (;;) (void)::read(fd, &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
  platform::EndOnTerminationSignals();
  if (argc != 2) return 2;
  const fs::path out = argv[1];
  fs::create_directories(out / "data");
  platform::log::OpenFile(out / "data" / "probe.log");
  for (const char* name : {"worker.fifo", "main.fifo"})
    if (::mkfifo((out / name).c_str(), 0600) != 0) return 2;
  std::thread([out] { BlockedRead(out / "worker.fifo"); }).detach();

  std::vector<std::uint8_t> bytes(8u << 20);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  const platform::ByteBuffer buffer(std::move(bytes));
  platform::File::WriteAllBytes(out / "data" / "target.bin", buffer);
  std::thread([out, &buffer] {
    for (;;) {
      try {
        platform::File::WriteAllBytes(out / "data" / "target.bin", buffer);
      } catch (const std::exception&) {
        // The write that was under way when the signal came fails: its temporary is gone.
      }
    }
  }).detach();
  platform::log::Info("probe ready");
  std::printf("ready\n");
  std::fflush(stdout);
  BlockedRead(out / "main.fifo");
}
