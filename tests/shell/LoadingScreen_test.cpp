/*
 * Runs the loading screen inside a real engine with a small boot scene and scripted operations
 * whose progress and failure the tests choose. Loading a queue shows the canvas and the step's
 * description at once; the bar then follows the reports over later frames, and the screen hides
 * after a short pause or stays up with a message when a step fails. Frames advance only when a
 * test runs them, so timing can be checked closely. Some tests also change the global application
 * paths and the localization cache, which they put back at the end.
 */
#include "shell/LoadingScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/async/Delay.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/MainLoadingOperation.h"

using namespace std::chrono_literals;
using Loading::LoadingScreen;

namespace {

// The canvas starts disabled, so a test that sees it enabled knows that a load did it. The
// references tie the screen's fields to the slider and text below it by object id.
constexpr const char* kBootScene = R"({"objects": [
  {"id": "loading", "components": [
    {"type": "Canvas", "enabled": false},
    {"type": "LoadingScreen", "_canvas": {"ref": "loading", "component": "Canvas"},
     "_progressFill": {"ref": "bar", "component": "Slider"},
     "_loadingInfo": {"ref": "label", "component": "Text"}, "_barSpeed": 1.5}],
   "children": [
     {"id": "bar", "components": [{"type": "Slider"}]},
     {"id": "label", "components": [{"type": "Text"}]}]}]})";

// Reports the given progress values one frame apart, or fails.
class ScriptedOperation : public Loading::ILoadingOperation {
 public:
  ScriptedOperation(std::string description, std::vector<float> reports, bool fail = false)
      : description_(std::move(description)), reports_(std::move(reports)), fail_(fail) {}
  std::string Description() const override { return description_; }
  // Waiting a frame before each report means that nothing is reported within the call that starts
  // the load. A failure comes after the last report, so the bar already has a target when the step
  // breaks.
  platform::Task<> Load(std::function<void(float)> onProgress) override {
    for (float report : reports_) {
      co_await platform::NextFrame();
      onProgress(report);
    }
    if (fail_) throw std::runtime_error("operation broke");
  }

 private:
  std::string description_;
  std::vector<float> reports_;
  bool fail_;
};

class LoadingScreenTest : public testsupport::EngineTest {
 protected:
  LoadingScreenTest() {
    // Both registrations must precede the opening of the scene, which creates these components by
    // type name. The instance is read afterwards because the screen exists only once the scene is
    // open.
    platform::RegisterUiComponents();
    platform::ComponentRegistry::Global().Register<LoadingScreen>("LoadingScreen");
    WriteScene("Boot", kBootScene);
    Engine().Scenes().OpenNow("Boot");
    screen_ = LoadingScreen::Instance();
    auto& root = screen_->GetObject();
    canvas_ = root.GetComponent<platform::Canvas>();
    bar_ = root.FindChild("bar")->GetComponent<platform::Slider>();
    label_ = root.FindChild("label")->GetComponent<platform::Text>();
  }

  // Plain pointers to components that the scene's objects own; the fixture must not delete them.
  LoadingScreen* screen_ = nullptr;
  platform::Canvas* canvas_ = nullptr;
  platform::Slider* bar_ = nullptr;
  platform::Text* label_ = nullptr;
};

}  // namespace

TEST_F(LoadingScreenTest, RegistersItselfAndOutlivesSceneChanges) {
  ASSERT_NE(screen_, nullptr);
  EXPECT_TRUE(screen_->GetObject().GetScene().IsPersistent());
  EXPECT_FALSE(canvas_->Enabled());
}

TEST_F(LoadingScreenTest, EmptyQueueShowsAndHidesTheScreenWithinTheCall) {
  // No frame is run here, so hiding cannot wait for the pause that follows a real step.
  screen_->Load({});
  EXPECT_FALSE(canvas_->Enabled());
}

TEST_F(LoadingScreenTest, BarGlidesToTheLastReportThenTheScreenHidesAfterAPause) {
  Loading::LoadingQueue queue{std::make_shared<ScriptedOperation>("Warming up", std::vector<float>{0.5f, 1.0f})};
  // The three checks after this call run before any frame: canvas, description and an empty bar
  // must be in place as soon as it returns.
  screen_->Load(queue);
  EXPECT_TRUE(canvas_->Enabled());
  EXPECT_EQ(label_->GetText(), "Warming up");
  EXPECT_EQ(bar_->GetValue(), 0.0f);

  // 1.5 units a second: the bar needs 40 frames to reach 1.
  Engine().RunFrames(20);
  // Twenty frames at 1.5 / 60 = 0.025 each add at most 0.5. The lower bound of 0.3 leaves room for
  // frames spent before the bar starts to move.
  EXPECT_GT(bar_->GetValue(), 0.3f);
  EXPECT_LT(bar_->GetValue(), 1.0f);
  EXPECT_TRUE(canvas_->Enabled());

  ASSERT_TRUE(Engine().RunUntil([&] { return bar_->GetValue() >= 1.0f; }, 2.0));
  const double filledAt = Engine().Now();
  ASSERT_TRUE(Engine().RunUntil([&] { return !canvas_->Enabled(); }, 2.0));
  // The pause is 0.15 seconds. The tolerance of two and a half frames, about 0.042, allows for the
  // pause ending and the canvas hiding on frame boundaries.
  EXPECT_NEAR(Engine().Now() - filledAt, 0.15, 2.5 / 60.0);
}

TEST_F(LoadingScreenTest, BarMayPassItsTargetByOneFramesStepButNotMore) {
  Loading::LoadingQueue queue{std::make_shared<ScriptedOperation>("Half", std::vector<float>{0.5f})};
  bar_->SetMaxValue(1);
  screen_->Load(queue);
  Engine().RunFor(1.0);
  EXPECT_GE(bar_->GetValue(), 0.5f);
  // One step is 0.025, so the bar may end at 0.525 at most; the tiny extra term absorbs float
  // rounding.
  EXPECT_LE(bar_->GetValue(), 0.5f + 1.5f / 60.0f + 1e-5f);
  // The screen hides although the last report was only 0.5: the end of the operation counts, not a
  // full bar.
  EXPECT_FALSE(canvas_->Enabled());
}

// A failed step must not leave a bar that never ends: the screen stays, the bar goes and a
// short message from the string table replaces the description (English when the table
// lacks the key or is itself broken); the details go to the log.
TEST_F(LoadingScreenTest, FailingOperationShowsTheFailureMessageAndLogsTheError) {
  struct Case {
    const char* table;  // null: no table file
    const char* expected;
  };
  // The case without a table must come first, because a table file written by a later case stays
  // in the folder.
  const Case cases[] = {
      {nullptr, "The catalogue could not be loaded."},
      {R"({"ui.loading.failed": "Der Katalog konnte nicht geladen werden."})", "Der Katalog konnte nicht geladen werden."},
      {"{not json", "The catalogue could not be loaded."},
  };
  platform::AppSettings settings;
  settings.assets = Assets().Path();
  settings.data = Assets().Path() / "data";
  settings.language = "en";
  platform::AppPaths::Configure(settings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table ? c.table : "no table");
    // Both clean-ups keep the cases apart: a cached table would hide the newly written one, and a
    // log line from the previous case would satisfy the check below.
    platform::Localization::ClearCache();
    platform::log::ClearCaptured();
    if (c.table) Assets().Write("localization/translations/en.json", c.table);
    // The previous case's failure switched the bar off, so it is turned on again; otherwise the
    // later check could pass without this load having hidden it.
    bar_->GetObject().SetActive(true);
    Loading::LoadingQueue queue{std::make_shared<ScriptedOperation>("Doomed", std::vector<float>{0.2f}, true),
                                std::make_shared<ScriptedOperation>("Never", std::vector<float>{1.0f})};
    screen_->Load(queue);
    Engine().RunFor(1.0);
    EXPECT_TRUE(canvas_->Enabled());
    EXPECT_FALSE(bar_->GetObject().ActiveSelf());
    EXPECT_EQ(label_->GetText(), c.expected);
    EXPECT_TRUE(platform::log::Contains("The loading step \"Doomed\" failed: std::runtime_error: operation broke"));
  }
  // Paths and cached tables are global, so leaving them set would leak this test's folder and
  // language into the next one.
  platform::Localization::ClearCache();
  platform::AppPaths::Reset();
}

// The start-up step's description stays the English constant; the screen shows its
// translation.
TEST_F(LoadingScreenTest, TheStartUpStepShowsTheTranslationOfItsDescription) {
  const Loading::MainLoadingOperation step(1);
  EXPECT_EQ(step.Description(), "Loading...");
  // Described as the start-up step is; the scripted loading stands in for its own.
  struct Described : ScriptedOperation {
    std::string key;
    Described(const Loading::ILoadingOperation& like)
        : ScriptedOperation(like.Description(), {1.0f}), key(like.DescriptionKey()) {}
    std::string DescriptionKey() const override { return key; }
  };
  platform::AppSettings settings;
  // The real assets folder is used, so this also checks that the translation files hold the key.
  // Data still goes to the test's own folder.
  settings.assets = std::filesystem::path(MODSHELF_SOURCE_DIR) / "assets";
  settings.data = Assets().Path() / "data";
  for (const auto& [language, expected] : {std::pair{"ru", "Загрузка…"}, std::pair{"de", "Wird geladen …"}}) {
    SCOPED_TRACE(language);
    settings.language = language;
    platform::AppPaths::Configure(settings);
    // Without this the second language could be answered from the table cached for the first.
    platform::Localization::ClearCache();
    screen_->Load({std::make_shared<Described>(step)});
    EXPECT_EQ(label_->GetText(), expected);
    // Lets the load finish before the next language starts: filling takes about 0.67 seconds and
    // the pause 0.15, which fits in one second.
    Engine().RunFor(1.0);
  }
  platform::Localization::ClearCache();
  platform::AppPaths::Reset();
}
