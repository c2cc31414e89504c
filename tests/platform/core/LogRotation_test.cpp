#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "EngineFixture.h"
#include "platform/base/Log.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The log file once grew without bound across runs. Each "run" here opens the file again,
// appends and goes; the file stays under its size, and only the newest old files are kept.
TEST(LogRotationTest, TheLogFileRotatesBySizeAcrossRuns_KeepingAFewFiles) {
  testsupport::TempDir dir;
  const fs::path file = dir.Path() / "modshelf.log";
  constexpr std::size_t kMax = 4096;
  platform::log::SetConsoleEnabled(false);
  for (int run = 0; run < 6; ++run) {
    platform::log::OpenFile(file, kMax, 2);
    for (int line = 0; line < 60; ++line)
      platform::log::Warning("run " + std::to_string(run) + " line " + std::to_string(line) + std::string(40, '.'));
  }
  platform::log::OpenFile(dir.Path() / "other.log");  // lets go of the rotated files
  platform::log::SetConsoleEnabled(true);

  for (const char* name : {"modshelf.log", "modshelf.1.log", "modshelf.2.log"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(dir.Path() / name));
    EXPECT_LE(fs::file_size(dir.Path() / name), kMax);
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "modshelf.3.log")) << "only two old files are kept";
  EXPECT_NE(ReadText(file).find("run 5 line 59"), std::string::npos) << "the newest lines are in the current file";
}

}  // namespace
