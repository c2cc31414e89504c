// Each engine owns its services: a nested engine's start and shutdown leave the
// enclosing engine's untouched.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "EngineFixture.h"
#include "platform/async/Background.h"
#include "platform/core/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/PictureCache.h"

using platform::ComponentRegistry;
using platform::PictureCache;

namespace {

class EngineServicesTest : public testsupport::EngineTest {};

class OuterType : public platform::Component {};
class InnerType : public platform::Component {};

}  // namespace

TEST_F(EngineServicesTest, NestedEngineStartsFromTheEnclosingRegistryAndItsTypesGoWithIt) {
  ComponentRegistry::Global().Register<OuterType>("OuterType");
  {
    platform::Engine inner;
    EXPECT_EQ(&ComponentRegistry::Global(), &inner.Registry());
    EXPECT_NE(inner.Registry().Find("OuterType"), nullptr);
    ComponentRegistry::Global().Register<InnerType>("InnerType");
  }
  EXPECT_EQ(&ComponentRegistry::Global(), &Engine().Registry());
  EXPECT_NE(Engine().Registry().Find("OuterType"), nullptr);
  EXPECT_EQ(Engine().Registry().Find("InnerType"), nullptr);
}

TEST_F(EngineServicesTest, PictureCacheIsTheEnginesOnItsWorkersToo) {
  PictureCache* outer = &PictureCache::Global();
  auto onWorker = platform::RunInBackground([] { return &PictureCache::Global(); });
  {
    platform::Engine inner;
    EXPECT_NE(&PictureCache::Global(), outer);
  }
  EXPECT_EQ(&PictureCache::Global(), outer);
  Engine().RunFrame();
  ASSERT_TRUE(onWorker.IsDone());
  EXPECT_EQ(onWorker.Result(), outer);
}

TEST_F(EngineServicesTest, NestedEngineShutdownKeepsTheEnclosingEnginesWorkerResults) {
  auto background = platform::RunInBackground([] { return std::this_thread::get_id(); });
  { platform::Engine inner; }
  Engine().RunFrame();
  ASSERT_TRUE(background.IsDone());
  EXPECT_NE(background.Result(), std::this_thread::get_id());
}

TEST(EngineOrderDeathTest, EngineEndedBeforeALaterOneIsCaughtInEveryBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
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
    second.reset();
    EXPECT_EQ(&platform::Engine::Current(), first.get());
  }
  EXPECT_FALSE(platform::Engine::HasCurrent());
}
