// Whole-process read of one streaming asset through the app's reader
// (Loading::Utilities::GetFileDataBytes), for the table's comparison with `cat FILE
// >/dev/null`. `bench_stream_read FILE [touch]`: FILE must sit in a folder named
// `streaming` (the assets' streaming folder); with `touch`, every byte is then summed once, which is what cat's copy costs
// a reader that really looks at the bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "content/Utilities.h"
#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/services/AppPaths.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_stream_read FILE [touch]\n");
    return 2;
  }
  const std::filesystem::path file = std::filesystem::absolute(argv[1]);
  const bool touch = argc > 2 && std::strcmp(argv[2], "touch") == 0;
  platform::log::SetConsoleEnabled(false);
  platform::AppSettings settings;
  // FILE sits in <assets>/streaming.
  settings.assets = file.parent_path().parent_path();
  settings.data = settings.assets / "data";
  platform::AppPaths::Configure(settings);
  platform::Engine engine;
  auto read = Loading::Utilities::GetFileDataBytes(file.filename().string());
  while (!read.IsDone()) engine.RunFrame();
  if (read.IsFailed()) {
    std::fprintf(stderr, "bench_stream_read: the read failed\n");
    return 1;
  }
  platform::ByteBuffer bytes = std::move(read).Result();
  std::uint64_t sum = 0;
  if (touch) {
    const std::size_t words = bytes.size() / 8;
    for (std::size_t i = 0; i < words; ++i) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i * 8, 8);
      sum += word;
    }
  }
  std::printf("%zu bytes%s, sum %llu\n", bytes.size(), bytes.IsMapped() ? " mapped" : "",
              static_cast<unsigned long long>(sum));
  return 0;
}
