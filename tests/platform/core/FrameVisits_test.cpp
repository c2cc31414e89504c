// Which components a frame visits: only those that update or own routines, however many
// others the scene holds.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "platform/async/Delay.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using namespace std::chrono_literals;
using platform::Component;
using platform::Object;
using platform::Task;

namespace {

class Still : public Component {};

class Ticker : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

class Worker : public Component {
 public:
  Task<> WaitThenFail() {
    co_await platform::Delay(50ms);
    throw std::runtime_error("routine gave up");
  }
};

class FrameVisitsTest : public testsupport::EngineTest {
 protected:
  platform::Scene& scene_ = Engine().Scenes().CreateScene("Visits");
};

TEST_F(FrameVisitsTest, ComponentsThatDoNotUpdateAreLeftOutAfterTheirFirstFrame) {
  Object& root = Object::Create("root", scene_);
  for (int i = 0; i < 1000; ++i) Object::Create("still" + std::to_string(i), scene_, &root).AddComponent<Still>();
  auto& first = Object::Create("first", scene_, &root).AddComponent<Ticker>();
  auto& second = Object::Create("second", scene_, &root).AddComponent<Ticker>();
  Engine().RunFrame();
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 1002u);  // nobody knows yet who updates
  Engine().RunFrames(3);
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 2u);
  EXPECT_EQ(first.updates, 4);
  EXPECT_EQ(second.updates, 4);

  // A hidden updater stays listed and resumes when shown; a destroyed one leaves.
  first.GetObject().SetActive(false);
  Engine().RunFrame();
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 1u);
  first.GetObject().SetActive(true);
  second.GetObject().Destroy();
  Engine().RunFrames(2);
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 1u);
  EXPECT_EQ(first.updates, 6);
}

TEST_F(FrameVisitsTest, AComponentWithARoutineIsVisitedUntilTheRoutineEndsAndItsErrorIsLogged) {
  auto& worker = Object::Create("worker", scene_).AddComponent<Worker>();
  Engine().RunFrames(2);
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 0u);
  platform::log::ClearCaptured();
  worker.StartRoutine(worker.WaitThenFail());
  Engine().RunFrame();
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 1u);
  Engine().RunFor(0.1);
  Engine().RunFrame();
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 0u);
  bool logged = false;
  for (const auto& line : platform::log::Captured()) logged = logged || line.text.find("routine gave up") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(FrameVisitsTest, ComponentsAddedWhileHiddenOrDisabledStartWhenTheyFirstShow) {
  Object& parent = Object::Create("parent", scene_);
  parent.SetActive(false);
  auto& hidden = Object::Create("hidden", scene_, &parent).AddComponent<Ticker>();
  auto& disabled = Object::Create("disabled", scene_).AddComponent<Ticker>();
  disabled.SetEnabled(false);
  Engine().RunFrames(3);
  EXPECT_EQ(hidden.updates + disabled.updates, 0);
  parent.SetActive(true);
  disabled.SetEnabled(true);
  Engine().RunFrames(2);
  EXPECT_EQ(hidden.updates, 2);
  EXPECT_EQ(disabled.updates, 2);
}

}  // namespace
