#include "platform/services/Opener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/base/Log.h"
#include "platform/services/AppPaths.h"
#include "platform/services/DesktopOpener.h"
#include "platform/services/Localization.h"
#include "platform/services/NoticeTexts.h"
#include "platform/services/RecordingOpener.h"
#include "platform/ui/Notices.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopOpener;
using platform::Opener;
using platform::RecordingOpener;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool WaitFor(const fs::path& path) {
  for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(path);
}

class OpenerTest : public testsupport::EngineTest {
 protected:
  static std::string Text(std::string_view key) {
    return platform::Localization::GetLocalizedString("translations", key);
  }
  ~OpenerTest() override { Opener::Install(nullptr); }

  // A program that writes how many arguments it got and the first one, then renames the
  // result into place so that the test never reads it half-written.
  fs::path WriteRecorderProgram(const fs::path& output) {
    auto program = Assets().Write("bin/recorder",
                                  "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" + output.string() + ".part'\nmv '" +
                                      output.string() + ".part' '" + output.string() + "'\n");
    ::chmod(program.c_str(), 0755);
    return program;
  }
};

TEST_F(OpenerTest, DesktopOpener_PassesHostileTextAsOneUnchangedArgument) {
  const fs::path output = Assets().Path() / "received.txt";
  const fs::path marker = Assets().Path() / "shell-ran";
  const std::string target = "/data/my mod's \"best\" file; rm -rf x $(touch " + marker.string() + ") `id` & | > <.mcaddon";
  DesktopOpener opener(WriteRecorderProgram(output).string());
  opener.Open(target);
  ASSERT_TRUE(WaitFor(output));
  EXPECT_EQ(ReadText(output), "1\n" + target);
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(OpenerTest, DesktopOpener_RefusesOptionLikeTargets) {
  DesktopOpener refusing(WriteRecorderProgram(Assets().Path() / "never.txt").string());
  refusing.Open("--help");
  EXPECT_TRUE(platform::log::Contains("Refused to open \"--help\""));
  EXPECT_FALSE(fs::exists(Assets().Path() / "never.txt"));
}

// A program that cannot be run is reported whether the spawn itself says so (a missing
// program natively) or only the child's exit status 127 does (under qemu user emulation,
// or a program that starts and cannot go on).
TEST_F(OpenerTest, DesktopOpener_LogsAProgramThatCouldNotBeRun) {
  auto exits127 = Assets().Write("bin/exits-127", "#!/bin/sh\nexit 127\n");
  ::chmod(exits127.c_str(), 0755);
  const struct {
    const char* what;
    fs::path program;
  } cases[] = {
      {"missing program", Assets().Path() / "no-such-program"},
      {"program that exits with 127", exits127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::log::ClearCaptured();
    DesktopOpener opener(c.program.string());
    opener.Open("https://example.invalid/");
    // A child's exit comes back to the main thread: the manual clock's frame waits for it.
    Engine().RunFrames(2);
    EXPECT_TRUE(platform::log::Contains("Could not open \"https://example.invalid/\" with " + c.program.string()));
  }
}

// The user hears of a failure in words that fit it: nothing can open the file (a missing
// program, 127, or the opener's "no tool", 3) is told apart from a missing file (2); a URL
// that fails is a page (the store's for "market:") that could not be opened.
TEST_F(OpenerTest, DesktopOpener_AFailureRaisesTheNoticeThatFitsIt) {
  const struct {
    const char* target;
    const char* exit;
    std::string_view notice;
  } cases[] = {
      {"/data/mod.mcaddon", "exit 3", platform::notice::kNoAppForFile},
      {"/data/mod.mcaddon", "exit 127", platform::notice::kNoAppForFile},
      {"/data/mod.mcaddon", "exit 2", platform::notice::kFileMissing},
      {"/data/mod.mcaddon", "exit 4", platform::notice::kFileNotOpened},
      {"market://details?id=x", "exit 3", platform::notice::kStoreNotOpened},
      {"https://example.invalid/", "exit 1", platform::notice::kLinkNotOpened},
      {"/data/mod.mcaddon", "exit 0", ""},
  };
  auto& notices = platform::Notices::Of(Engine());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.exit);
    auto program = Assets().Write("bin/opener", std::string("#!/bin/sh\n") + c.exit + "\n");
    ::chmod(program.c_str(), 0755);
    DesktopOpener(program.string()).Open(c.target);
    Engine().RunFrames(2);
    EXPECT_EQ(notices.Showing(), c.notice.empty() ? "" : Text(c.notice));
    notices.Dismiss();
  }
  DesktopOpener((Assets().Path() / "no-such-program").string()).Open("/data/mod.mcaddon");
  // Natively the spawn itself fails; under qemu user emulation it cannot tell, and the
  // child's exit status 127 says so a frame or two later.
  Engine().RunFrames(2);
  EXPECT_EQ(notices.Showing(), Text(platform::notice::kNoAppForFile));
}

TEST_F(OpenerTest, OpenUrl_GoesToTheInstalledOpener) {
  auto recorder = std::make_shared<RecordingOpener>();
  Opener::Install(recorder);
  platform::AppPaths::OpenUrl("market://details?id=com.modshelf.app");
  EXPECT_THAT(recorder->Opened(), ::testing::ElementsAre("market://details?id=com.modshelf.app"));
}

}  // namespace
