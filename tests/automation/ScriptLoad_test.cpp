/*
 * Checks which script files and which numbers ScriptDriver accepts while loading, before anything
 * is played. Both tests walk a table that pairs an input with the problem text it must produce,
 * where nullptr means the input loads. A new driver and error stream per row keep one row's
 * message from satisfying the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>

#include "EngineFixture.h"
#include "automation/ScriptDriver.h"

namespace {

using ::testing::HasSubstr;

// `--script /dev/zero` once read until memory ran out; a pipe with no writer hung.
TEST(ScriptLoadTest, OnlyARegularFileUnderTheCapIsReadAsAScript) {
  testsupport::TempDir dir;
  const auto fifo = dir.Path() / "script.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto good = dir.Write("good.script", "frames 1\n");
  // The good script lies in the same folder as the pipe, so the refusals come from what the path
  // leads to and not from the folder.
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
      {dir.Path() / "missing.script", "cannot be read"},
      {good, nullptr},
  };
  for (const auto& [file, problem] : cases) {
    SCOPED_TRACE(file.string());
    ScriptDriver driver;
    std::ostringstream errors;
    const bool loaded = driver.Load(file, errors);
    EXPECT_EQ(loaded, problem == nullptr) << errors.str();
    if (problem) {
      EXPECT_THAT(errors.str(), HasSubstr("the script " + file.string() + ": " + problem));
    }
  }
}

// Counts and times a run could never finish (or that wrapped to zero) are refused with
// what is allowed.
TEST(ScriptLoadTest, FramesAndWait_OutsideTheirRange_AreRefusedSayingWhatIsAllowed) {
  // 4294967296 is 2^32, which is 0 in 32 unsigned bits, and 99999999999 would come out there as
  // 1215752191. 10000001 and 86401 lie one past the bounds, while the bounds themselves load.
  const std::pair<const char*, const char*> cases[] = {
      {"frames 4294967296", "frames needs one whole number from 0 to 10000000"},
      {"frames 99999999999", "frames needs one whole number from 0 to 10000000"},
      {"frames 10000001", "frames needs one whole number from 0 to 10000000"},
      {"wait 1e300", "wait needs one number of seconds from 0 to 86400"},
      {"wait 86401", "wait needs one number of seconds from 0 to 86400"},
      {"frames 10000000", nullptr},
      {"wait 86400", nullptr},
  };
  for (const auto& [line, problem] : cases) {
    SCOPED_TRACE(line);
    ScriptDriver driver;
    std::ostringstream errors;
    EXPECT_EQ(driver.LoadText(std::string(line) + "\n", "t.script", errors), problem == nullptr) << errors.str();
    if (problem) {
      EXPECT_THAT(errors.str(), HasSubstr(std::string("t.script:1: ") + problem));
    }
  }
}

}  // namespace
