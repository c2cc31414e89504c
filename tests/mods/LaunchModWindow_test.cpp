/*
 * Follows a mod from the locked launch window to its installed file. The road has a fixed order:
 * the rate prompt is closed, the download button brings up the advert prompt, a watched advert
 * swaps the download group for the install group, and installing copies the streaming file to the
 * data folder and moves on to GameLaunch. The helpers each walk one stretch of it and the tests
 * break it at different points. Tests of the copy itself call InstallMod directly and skip the
 * prompts.
 */
#include "mods/LaunchModWindow.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "ModsFixture.h"
#include "mods/LaunchGameWindow.h"
#include "mods/ModPrompt.h"
#include "mods/RateWindow.h"
#include "platform/ui/Image.h"

using modstest::CountLog;
using modstest::ModsTest;
using modstest::ReadFile;
using platform::adsdk::AdUnit;

namespace {

constexpr const char* kDownload = "Canvas/Panel/DownloadGroup/DownloadButton";
constexpr const char* kInstall = "Canvas/Panel/InstallGroup/InstallButton";

class LaunchModWindowTest : public ModsTest {
 protected:
  // Opens the launch window as the description window does: load, find, Initialize.
  LaunchModWindow* OpenWindow(const std::shared_ptr<const ModData>& record) {
    SceneHandle scene = Open("ModLaunch", SceneLoadMode::Single);
    auto* window = SceneUtils::FindComponentIn<LaunchModWindow>(scene);
    // A null record leaves the window uninitialized on purpose, for tests of steps taken too
    // early.
    if (window && record) window->Initialize(record);
    // Gives the rate prompt the frames it needs to load over the window; tests look for it as soon
    // as this returns.
    Engine().RunFrames(3);
    return window;
  }
  // Looks at both groups. With both shown or both hidden, neither Unlocked nor Locked holds, so a
  // half-made swap fails either check.
  bool Unlocked() {
    return !Find("ModLaunch", "Canvas/Panel/DownloadGroup").ActiveSelf() &&
           Find("ModLaunch", "Canvas/Panel/InstallGroup").ActiveSelf();
  }
  bool Locked() {
    return Find("ModLaunch", "Canvas/Panel/DownloadGroup").ActiveSelf() &&
           !Find("ModLaunch", "Canvas/Panel/InstallGroup").ActiveSelf();
  }
  void CloseRatePrompt() {
    // A fatal assertion in a helper returns from the helper only; the calling test carries on with
    // its next line.
    ASSERT_TRUE(Loaded("Rate"));
    TapOn("Rate", "Canvas/Dialog/CloseButton");
    ASSERT_TRUE(WaitUntilUnloaded("Rate"));
  }
  // Download, watch the rewarded advert to its end, close it: the prompt answers yes.
  void Unlock() {
    // The advert must be ready before the tap. The rate prompt must already be closed, since its
    // backdrop keeps taps from the download button.
    sdk_.SetReady(AdUnit::RewardedVideo, true);
    TapOn("ModLaunch", kDownload);
    ASSERT_TRUE(Engine().RunUntil([&] { return Loaded("AdPrompt"); }, 2.0));
    WaitForPopIn();
    TapOn("AdPrompt", "Canvas/Dialog/WatchButton");
    sdk_.DeliverPending();
    // Plays the advert for its full length before it is closed, so that the reward is earned.
    Engine().RunFor(sdk_.Settings().rewardedSeconds);
    ASSERT_TRUE(sdk_.CloseAdvert());
    ASSERT_TRUE(WaitUntilUnloaded("AdPrompt"));
  }
  // Taps install and runs frames until the road has reached GameLaunch or failed.
  void Install() {
    // Waits out the cool-down a previous tap on the install button may have started, so the helper
    // can be called twice in a test.
    Engine().RunFor(0.35);
    TapOn("ModLaunch", kInstall);
    Engine().RunUntil([&] { return Loaded("GameLaunch") || CountLog("Unhandled") > 0; }, 3.0);
    Engine().RunFrames(2);
  }
  void Stream(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((StreamingPath() / name).parent_path());
    std::ofstream(StreamingPath() / name, std::ios::binary) << bytes;
  }
  // Lists only the top level, subfolders by name, in no defined order. The tests compare it with
  // no more than one name, so they need no sorting.
  std::vector<std::string> DataFolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath())) names.push_back(entry.path().filename());
    return names;
  }
};

}  // namespace

TEST_F(LaunchModWindowTest, EveryStartPutsTheRatePromptOnTopUntilItIsAnswered) {
  auto* window = OpenWindow(SampleRecord());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Loaded("Rate"));
  EXPECT_TRUE(Locked());
  // The prompt's backdrop keeps taps off the window below ...
  TapOn("ModLaunch", kDownload);
  Engine().RunFrames(3);
  EXPECT_FALSE(Loaded("AdPrompt"));
  // ... but the window's buttons are live: a click loads the unlock prompt over the rate prompt.
  Find("ModLaunch", kDownload).GetComponent<CooldownButton>()->BaseClickEvent().Invoke();
  EXPECT_TRUE(Engine().RunUntil([&] { return Loaded("AdPrompt"); }, 2.0));
  Engine().RunFrames(2);
  // The advert prompt lies over the rate prompt, so it is answered first.
  TapOn("AdPrompt", "Canvas/Dialog/CloseButton");
  ASSERT_TRUE(WaitUntilUnloaded("AdPrompt"));
  EXPECT_TRUE(Locked()) << "no: nothing changes";
  EXPECT_TRUE(Loaded("Rate"));
  CloseRatePrompt();
  EXPECT_TRUE(Loaded("ModLaunch"));
  EXPECT_TRUE(opener_->Opened().empty());
}

TEST_F(LaunchModWindowTest, ARateSceneWithoutItsWindowIsUnloadedAtOnce) {
  // Replaces the Rate scene with one that loads properly but holds no RateWindow. Nobody could
  // close such a prompt, so it must go by itself and leave no complaint in the log.
  WriteScene("Rate", R"({"objects": [{"id": "empty", "name": "Empty"}]})");
  OpenWindow(SampleRecord());
  EXPECT_TRUE(WaitUntilUnloaded("Rate"));
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(LaunchModWindowTest, UnlockSwapsTheGroupsAndASecondVisitIsLockedAgain) {
  auto record = SampleRecord();
  OpenWindow(record);
  CloseRatePrompt();
  Unlock();
  EXPECT_TRUE(Unlocked());

  OpenWindow(record);  // a fresh visit: nothing was remembered
  EXPECT_TRUE(Locked());
  EXPECT_TRUE(Loaded("Rate")) << "the rate prompt is back";
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(LaunchModWindowTest, InstallCopiesTheStreamingFileByteForByteAndOpensTheGameLaunchWindow) {
  std::string bytes(300000, '\0');
  // Runs through all the values from 0 to 250 in a cycle of 251 bytes: 0, 131, 11 and so on. It
  // includes NULs and bytes above 127, and a block of 4096 bytes copied to the wrong place would
  // not match.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) % 251);
  Stream("packs/blocks.mcpack", bytes);
  std::filesystem::create_directories(DataPath() / "packs");
  // A file is already there, so the install has to replace it and not merely create it.
  std::ofstream(DataPath() / "packs/blocks.mcpack") << "an earlier install";
  auto record = SampleRecord("packs/blocks.mcpack", 3);
  OpenWindow(record);
  CloseRatePrompt();
  Unlock();
  Install();

  EXPECT_EQ(ReadFile(DataPath() / "packs/blocks.mcpack"), bytes) << "the reinstall replaced the file whole";
  ASSERT_TRUE(Loaded("GameLaunch"));
  EXPECT_FALSE(Loaded("ModLaunch"));
  auto* game = SceneUtils::FindComponentIn<LaunchGameWindow>(platform::SceneLoader::GetSceneByName("GameLaunch"));
  ASSERT_NE(game, nullptr);
  auto& slot = *Find("GameLaunch", "Canvas/Screenshots/Screenshot1").GetComponent<platform::Image>();
  // Compares the pointers: an equal picture loaded a second time would fail here.
  EXPECT_EQ(slot.GetSprite().get(), record->Screenshots()[0].get()) << "the same record was handed on";
  TapOn("GameLaunch", "Canvas/LaunchButton");
  EXPECT_EQ(opener_->Opened(), std::vector<std::string>{(DataPath() / "packs/blocks.mcpack").string()});
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(LaunchModWindowTest, OverlappingInstallsEachWriteAWholeFile) {
  const std::string bytes(200000, 'm');
  Stream("sample.mcaddon", bytes);
  auto* window = OpenWindow(SampleRecord());
  // Both installs aim at the same file, and the second starts before any frame has run for the
  // first.
  auto first = window->InstallMod();
  auto second = window->InstallMod();
  ASSERT_TRUE(Engine().RunUntil([&] { return first.IsDone() && second.IsDone(); }, 3.0));
  // Result throws if the install failed, which would end the test here.
  first.Result();
  second.Result();
  EXPECT_EQ(ReadFile(DataPath() / "sample.mcaddon"), bytes);
  EXPECT_EQ(DataFolderEntries(), std::vector<std::string>{"sample.mcaddon"}) << "no temporary file is left";
}

TEST_F(LaunchModWindowTest, AFailedReadWritesNothingAndInstallCanBeTappedAgain) {
  OpenWindow(SampleRecord("missing.mcaddon"));
  CloseRatePrompt();
  Unlock();
  Install();
  EXPECT_EQ(CountLog("missing.mcaddon"), 1) << "the read's failure reaches the log";
  EXPECT_TRUE(DataFolderEntries().empty());
  EXPECT_TRUE(Loaded("ModLaunch"));
  EXPECT_FALSE(Loaded("GameLaunch"));
  // The advert already watched still counts after a failed install, so the user can retry without
  // another one.
  EXPECT_TRUE(Unlocked());

  Stream("missing.mcaddon", "here now");
  Install();
  EXPECT_EQ(ReadFile(DataPath() / "missing.mcaddon"), "here now");
  EXPECT_TRUE(Loaded("GameLaunch"));
}

TEST_F(LaunchModWindowTest, AWriteThatFailsMidwayKeepsTheEarlierFile) {
  // 512 KB against the limit of 128 KB below, so the write fails with data already on disk.
  Stream("sample.mcaddon", std::string(512 * 1024, 'n'));
  const std::string earlier(1000, 'o');
  std::ofstream(DataPath() / "sample.mcaddon") << earlier;
  auto* window = OpenWindow(SampleRecord());

  // The file-size limit stops the write a quarter of the way in, as a full disk would.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process. When it is ignored, the write that crosses the limit
  // returns an error the install can report.
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  limited.rlim_cur = 128 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  auto install = window->InstallMod();
  // The result is not asserted yet: a fatal failure here would return with the lowered limit still
  // in force for the whole test program.
  Engine().RunUntil([&] { return install.IsDone(); }, 3.0);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  ASSERT_TRUE(install.IsDone());
  EXPECT_THROW(install.Result(), std::system_error);
  EXPECT_EQ(ReadFile(DataPath() / "sample.mcaddon"), earlier);
  EXPECT_EQ(DataFolderEntries(), std::vector<std::string>{"sample.mcaddon"});
}

// A ModPath that would leave its folder breaks its record as the catalogue is read, so no
// advert is watched for it; one that names no file is refused at the install, before any read.
TEST_F(LaunchModWindowTest, AModPathThatLeavesItsFolderIsRefusedBeforeAnythingIsReadOrWritten) {
  Stream("inside.mcaddon", "x");
  // "a/../../b.mcaddon" goes down one folder and up two, ending above its start. "packs/.."
  // resolves to the folder itself and names no file in it.
  for (const char* modPath : {"../streaming/inside.mcaddon", "/tmp/evil.mcaddon", "a/../../b.mcaddon", "packs/.."}) {
    SCOPED_TRACE(modPath);
    EXPECT_EQ(SampleRecord(modPath), nullptr);
    EXPECT_EQ(CountLog("\"" + std::string(modPath) + "\" is refused"), 1);
  }
  auto* window = OpenWindow(nullptr);
  // An empty path still gives a record, so the refusal has to come from InstallMod.
  window->Initialize(SampleRecord(""));
  auto install = window->InstallMod();
  // No frame has run since the call, so the task can only have failed inside it.
  ASSERT_TRUE(install.IsDone()) << "refused at once, before any read";
  try {
    install.Result();
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("\"\" is refused"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(DataFolderEntries().empty());
}

TEST_F(LaunchModWindowTest, StepsBeforeInitializeAreClearErrorsAndLeaveNoPromptBehind) {
  OpenWindow(nullptr);
  CloseRatePrompt();
  TapOn("ModLaunch", kDownload);
  Engine().RunFrames(3);
  EXPECT_EQ(CountLog("LaunchModWindow: download was tapped before Initialize"), 1);
  EXPECT_FALSE(Loaded("AdPrompt"));

  auto* window = SceneUtils::FindComponentIn<LaunchModWindow>(platform::SceneLoader::GetSceneByName("ModLaunch"));
  auto install = window->InstallMod();
  ASSERT_TRUE(install.IsDone());
  // The error waits in the task and is thrown by Result, not by InstallMod itself.
  EXPECT_THROW(install.Result(), std::logic_error);
  EXPECT_TRUE(DataFolderEntries().empty());
}

TEST_F(LaunchModWindowTest, BackAsksTheTrackerFirstThenEndsWhereTheDescriptionSceneIsMissing) {
  OpenWindow(SampleRecord());
  CloseRatePrompt();
  // Two taps, a cool-down apart: the tracker counts both, so one of them is its asking turn.
  TapOn("ModLaunch", "Canvas/Header/BackButton");
  // Without this wait the second tap would fall in the cool-down and the tracker would count only
  // one.
  Engine().RunFor(0.35);
  TapOn("ModLaunch", "Canvas/Header/BackButton");
  Engine().RunFor(0.2);
  EXPECT_EQ(CountLog("TRYING TO SHOW INTERSTITIAL", platform::log::Level::Info), 1);
  EXPECT_EQ(CountLog("Unhandled std::runtime_error: Scene 'ModInfo' cannot be loaded"), 2) << "each back road ends at the missing scene, in the log";
  EXPECT_TRUE(Loaded("ModLaunch"));
}

TEST_F(LaunchModWindowTest, ItsListenersLeaveWithIt) {
  OpenWindow(SampleRecord());
  // Shares ownership of the button, so its listener count can still be read after the scene that
  // held it is gone.
  auto button = Find("ModLaunch", kDownload).GetComponentShared<CooldownButton>();
  ASSERT_EQ(button->onClick().ListenerCount(), 1u);
  Open("GameLaunch", SceneLoadMode::Single);
  EXPECT_EQ(button->onClick().ListenerCount(), 0u);
}
