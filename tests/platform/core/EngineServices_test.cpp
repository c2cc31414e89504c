// Each engine owns its services: a nested engine's start and shutdown leave the
// enclosing engine's untouched.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "DeathTests.h"
#include "EngineFixture.h"
#include "platform/async/Background.h"
#include "platform/core/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/base/Log.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Localization.h"
#include "platform/services/RecordingOpener.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/Screen.h"

using platform::ComponentRegistry;
using platform::PictureCache;

namespace {

class EngineServicesTest : public testsupport::EngineTest {};

// Two empty types, since the tests only ask whether a registry knows them by name.
class OuterType : public platform::Component {};
class InnerType : public platform::Component {};

}  // namespace

TEST_F(EngineServicesTest, NestedEngineStartsFromTheEnclosingRegistryAndItsTypesGoWithIt) {
  ComponentRegistry::Global().Register<OuterType>("OuterType");
  {
    // Becomes the current engine for the length of the block. It must end before the enclosing
    // one, which the braces guarantee.
    platform::Engine inner;
    EXPECT_EQ(&ComponentRegistry::Global(), &inner.Registry());
    EXPECT_NE(inner.Registry().Find("OuterType"), nullptr);
    // Global() now means the inner registry. It began with the outer one's types but is separate,
    // so this name never reaches the outer engine.
    ComponentRegistry::Global().Register<InnerType>("InnerType");
  }
  EXPECT_EQ(&ComponentRegistry::Global(), &Engine().Registry());
  EXPECT_NE(Engine().Registry().Find("OuterType"), nullptr);
  EXPECT_EQ(Engine().Registry().Find("InnerType"), nullptr);
}

TEST_F(EngineServicesTest, PictureCacheIsTheEnginesOnItsWorkersToo) {
  PictureCache* outer = &PictureCache::Global();
  // Started under the outer engine, but it may run while the inner one is current. It must still
  // see the outer engine's cache, so the lookup cannot depend on which engine is newest at that
  // moment.
  auto onWorker = platform::RunInBackground([] { return &PictureCache::Global(); });
  {
    platform::Engine inner;
    EXPECT_NE(&PictureCache::Global(), outer);
  }
  EXPECT_EQ(&PictureCache::Global(), outer);
  // A worker's result is taken over during a frame of its engine, so one has to run before the
  // task is asked.
  Engine().RunFrame();
  ASSERT_TRUE(onWorker.IsDone());
  EXPECT_EQ(onWorker.Result(), outer);
}

TEST_F(EngineServicesTest, NestedEngineStartsFromTheEnclosingSetUpAndWhatItChangesGoesWithIt) {
  platform::AppSettings outerSettings;
  outerSettings.data = Assets().Path() / "outer";
  outerSettings.language = "de";
  platform::AppPaths::Configure(outerSettings);
  // The test keeps its own pointer so that it can compare addresses later and tell this opener
  // from the inner one.
  auto outerOpener = std::make_shared<platform::RecordingOpener>();
  platform::Opener::Install(outerOpener);
  platform::Screen::SetSize(1024, 768);
  {
    platform::Engine inner;
    // Checked before anything is configured inside: these values can only have come from the
    // enclosing engine.
    EXPECT_EQ(platform::AppPaths::PersistentDataPath(), Assets().Path() / "outer");
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "de");
    EXPECT_EQ(&platform::Opener::Current(), outerOpener.get());
    EXPECT_EQ(platform::Screen::Width(), 1024);

    platform::AppSettings innerSettings;
    innerSettings.data = Assets().Path() / "inner";
    innerSettings.language = "fr";
    // From here each setting differs from the outer one, so a value leaking out of the block would
    // show in the checks after it.
    platform::AppPaths::Configure(innerSettings);
    platform::Opener::Install(std::make_shared<platform::RecordingOpener>());
    platform::Screen::SetSize(720, 1280);
    platform::log::Info("said inside the nested engine");
  }
  EXPECT_EQ(platform::AppPaths::PersistentDataPath(), Assets().Path() / "outer");
  EXPECT_EQ(platform::Localization::CurrentLanguage(), "de");
  EXPECT_EQ(&platform::Opener::Current(), outerOpener.get());
  EXPECT_EQ(platform::Screen::Width(), 1024);
  // The log's sinks are shared: what the nested engine said is still on record.
  EXPECT_TRUE(platform::log::Contains("said inside the nested engine"));
}

TEST_F(EngineServicesTest, NestedEngineShutdownKeepsTheEnclosingEnginesWorkerResults) {
  auto background = platform::RunInBackground([] { return std::this_thread::get_id(); });
  { platform::Engine inner; }
  Engine().RunFrame();
  ASSERT_TRUE(background.IsDone());
  // A differing thread id shows that the work really ran on a worker and not on the main thread.
  EXPECT_NE(background.Result(), std::this_thread::get_id());
}

// Uses no fixture, as a fixture's engine would still be current at the end and the HasCurrent
// check would fail.
TEST(EngineOrderDeathTest, EngineEndedBeforeALaterOneIsCaughtInEveryBuild) {
  testsupport::UseSafeDeathTests();
  // The block runs in a child process, which is the one that dies, so its engines leave nothing
  // behind here. The text is matched against what the child wrote to its error output.
  EXPECT_DEATH(
      {
        auto first = std::make_unique<platform::Engine>();
        platform::Engine second;
        first.reset();
      },
      "reverse order of their start");
  // In order, nothing is caught and no engine is left current.
  {
    auto first = std::make_unique<platform::Engine>();
    auto second = std::make_unique<platform::Engine>();
    EXPECT_EQ(&platform::Engine::Current(), second.get());
    // Ended in reverse order, the newest first, which makes the one before it current again.
    second.reset();
    EXPECT_EQ(&platform::Engine::Current(), first.get());
  }
  EXPECT_FALSE(platform::Engine::HasCurrent());
}
