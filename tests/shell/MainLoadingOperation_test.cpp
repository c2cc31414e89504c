/*
 * Drives the start-up loading operation with the test engine's clock and checks its progress
 * reports, its adverts and its failures. The fixture writes a boot scene holding the advert
 * components and a bare MainSkins scene, then opens the boot scene. RunOperation takes one load to
 * its end and records each progress value with its time, which the table test compares with
 * expected lists. The other tests judge by the log, the returned task and the loaded scenes.
 */
#include "shell/MainLoadingOperation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "app/RegisterComponents.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "shell/Entry.h"

namespace {

constexpr const char* kAdsObject = R"({"objects": [{"id": "ads", "components": [
  {"type": "ISController"}, {"type": "AdInitializator"}]}]})";

struct Report {
  double time;
  float progress;
};

class MainLoadingOperationTest : public testsupport::EngineTest {
 protected:
  MainLoadingOperationTest() {
    RegisterComponents();
    WriteScene("Boot", kAdsObject);
    WriteScene("MainSkins", R"({"objects": [{"id": "catalogue"}]})");
    Engine().Scenes().OpenNow("Boot");
  }

  // Times in the list are raw engine times, so the caller subtracts its own start. The list is
  // declared before the task because the callback writes into it while the engine runs.
  std::vector<Report> RunOperation(float seconds) {
    Loading::MainLoadingOperation operation(seconds);
    std::vector<Report> reports;
    auto task = operation.Load([&](float progress) {
      reports.push_back({Engine().Now(), progress});
      // Until the final report the catalogue waits, loaded but inactive.
      if (progress < 1.0f) {
        EXPECT_FALSE(platform::SceneLoader::GetSceneByName("MainSkins").IsValid());
      }
    });
    // Two seconds beyond the count leave room for the scene to activate; a load that hangs fails
    // here.
    EXPECT_TRUE(Engine().RunUntil([&] { return task.IsDone(); }, seconds + 2.0));
    // Throws if the load failed, so the cause shows up as its own exception.
    task.Result();
    EXPECT_TRUE(platform::SceneLoader::GetSceneByName("MainSkins").IsValid());
    return reports;
  }
};

}  // namespace

TEST_F(MainLoadingOperationTest, CountsOffWholeSecondsThenActivatesAndReportsOne) {
  struct Case {
    float seconds;
    std::vector<Report> expected;  // the last one's time is only checked to follow the others
  };
  // For 2.5 seconds the reports come at 1.0 (1 / 2.5 = 0.4) and 2.0 (0.8); the remaining half
  // second is not waited out, so the final 1.0 follows at about 2.0. For 3.0 the count itself
  // reaches 1.0 and the final report repeats it. 0.5 holds no whole second, which leaves the final
  // report alone.
  const std::vector<Case> cases = {
      {3.0f, {{1.0, 1.0f / 3.0f}, {2.0, 2.0f / 3.0f}, {3.0, 1.0f}, {3.0, 1.0f}}},
      {2.5f, {{1.0, 0.4f}, {2.0, 0.8f}, {2.0, 1.0f}}},
      {0.5f, {{0.0, 1.0f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const double start = Engine().Now();
    auto reports = RunOperation(c.seconds);
    ASSERT_EQ(reports.size(), c.expected.size());
    // The last report is left out because activation takes time of its own; it gets the 0.1 second
    // window below.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
      EXPECT_NEAR(reports[i].time - start, c.expected[i].time, 1e-9);
      EXPECT_FLOAT_EQ(reports[i].progress, c.expected[i].progress);
    }
    EXPECT_FLOAT_EQ(reports.back().progress, 1.0f);
    EXPECT_GE(reports.back().time - start, c.expected.back().time);
    EXPECT_LT(reports.back().time - start, c.expected.back().time + 0.1);
    // Back to the boot scene for the next case.
    Engine().Scenes().OpenNow("Boot");
  }
}

TEST_F(MainLoadingOperationTest, InitialisesTheAdvertsAndShowsTheBannerAtOnce) {
  Loading::MainLoadingOperation operation(2.0f);
  auto task = operation.Load([](float) {});
  Engine().RunFor(1.5);
  EXPECT_FALSE(task.IsDone());
  EXPECT_TRUE(platform::log::Contains("SDK initialized")) << "initialisation runs while the seconds are counted";
  EXPECT_TRUE(platform::log::Contains("Banner is loaded"));
  Engine().RunUntil([&] { return task.IsDone(); }, 3.0);
  EXPECT_TRUE(task.IsDone());
}

TEST_F(MainLoadingOperationTest, MissingCatalogueSceneFailsTheTask) {
  std::filesystem::remove(Assets().Path() / "scenes/MainSkins.scene.json");
  Loading::MainLoadingOperation operation(1.0f);
  auto task = operation.Load([](float) {});
  // No frame has run since Load, so the failure must be there as soon as the call returns.
  ASSERT_TRUE(task.IsDone());
  EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(MainLoadingOperationTest, EntryWithoutALoadingScreenLogsAnError) {
  WriteScene("Lonely", R"({"objects": [{"id": "entry", "components": [{"type": "Entry", "_initialLoadingTime": 1}]}]})");
  Engine().Scenes().OpenNow("Lonely");
  Engine().RunFrames(2);
  EXPECT_TRUE(platform::log::Contains("Entry cannot start: the start-up scene has no LoadingScreen"));
  EXPECT_FALSE(platform::SceneLoader::GetSceneByName("MainSkins").IsValid());
}
