// Which components a frame visits: only those that update or own routines, however many
// others the scene holds.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "platform/async/Delay.h"
#include "platform/async/MainThread.h"
#include "platform/core/Clock.h"
#include "platform/core/TreeChanges.h"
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
  Ticker() { SetNeedsUpdate(true); }
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// Moves now and then: on the per-frame list only while told to be, and visited in the
// frames in which the tree changed.
class Mover : public Component {
 public:
  Mover() { SetNeedsUpdate(true); }
  int updates = 0;
  void Moving(bool moving) { SetNeedsUpdate(moving); }
  void FollowTree() { SetUpdatesOnTreeChanges(true); }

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

TEST_F(FrameVisitsTest, OnlyComponentsThatAskForUpdatesAreVisited) {
  Object& root = Object::Create("root", scene_);
  for (int i = 0; i < 1000; ++i) Object::Create("still" + std::to_string(i), scene_, &root).AddComponent<Still>();
  auto& first = Object::Create("first", scene_, &root).AddComponent<Ticker>();
  auto& second = Object::Create("second", scene_, &root).AddComponent<Ticker>();
  Engine().RunFrame();
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 2u);  // not even once for the others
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

TEST_F(FrameVisitsTest, AComponentLeavesAndJoinsThePerFrameListWhileAlive) {
  auto& mover = Object::Create("mover", scene_).AddComponent<Mover>();
  Engine().RunFrames(2);
  EXPECT_EQ(mover.updates, 2);
  mover.Moving(false);
  Engine().RunFrames(3);
  EXPECT_EQ(mover.updates, 2);
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 0u);
  mover.Moving(true);
  Engine().RunFrames(2);
  EXPECT_EQ(mover.updates, 4);

  // Off the list but following the tree: visited only in frames in which the tree changed.
  mover.Moving(false);
  mover.FollowTree();
  Engine().RunFrames(3);
  const int settled = mover.updates;
  Engine().RunFrames(3);
  EXPECT_EQ(mover.updates, settled);
  Object::Create("new", scene_);
  Engine().RunFrames(3);
  EXPECT_EQ(mover.updates, settled + 1);
  mover.Moving(true);  // on both: still once a frame
  Engine().RunFrames(2);
  EXPECT_EQ(mover.updates, settled + 3);
}

// What keeps the real clock from sleeping after a frame, one cause at a time.
TEST_F(FrameVisitsTest, TheNextFrameIsDueOnlyWhileSomethingNeedsIt) {
  constexpr double kNothing = platform::Clock::kNothingDue;
  auto& engine = Engine();
  engine.RunFrames(2);
  EXPECT_EQ(engine.NextFrameDue(), kNothing);

  // An updater needs every frame; off the list it needs none.
  auto& mover = Object::Create("mover", scene_).AddComponent<Mover>();
  EXPECT_LE(engine.NextFrameDue(), engine.Now());  // waiting to start
  engine.RunFrame();
  EXPECT_LE(engine.NextFrameDue(), engine.Now());
  mover.Moving(false);
  EXPECT_EQ(engine.NextFrameDue(), kNothing);

  // A routine waiting on a delay needs the frame of its due time; once it ended, one
  // more frame to reap it.
  auto& worker = Object::Create("worker", scene_).AddComponent<Worker>();
  engine.RunFrame();
  worker.StartRoutine(worker.WaitThenFail());
  EXPECT_DOUBLE_EQ(engine.NextFrameDue(), engine.Now() + 0.05);
  while (engine.NextFrameDue() > engine.Now()) engine.RunFrame();
  engine.RunFrame();
  EXPECT_EQ(engine.NextFrameDue(), kNothing);

  // Work handed to the main thread, objects to destroy, scene operations to advance.
  platform::mainthread::Post([] {});
  EXPECT_LE(engine.NextFrameDue(), engine.Now());
  engine.RunFrame();
  EXPECT_EQ(engine.NextFrameDue(), kNothing);
  Object::Create("doomed", scene_).Destroy();
  EXPECT_LE(engine.NextFrameDue(), engine.Now());
  engine.RunFrame();
  EXPECT_EQ(engine.NextFrameDue(), kNothing);
  engine.Scenes().CreateScene("Leaving");
  ASSERT_NE(engine.Scenes().UnloadSceneAsync("Leaving"), nullptr);
  EXPECT_LE(engine.NextFrameDue(), engine.Now());
  engine.RunFrame();
  EXPECT_EQ(engine.NextFrameDue(), kNothing);

  // A hook answers its own due time; one that answers none needs every frame.
  double hookDue = engine.Now() + 3;
  const platform::HookId timed = engine.AddHook(platform::FramePhase::Late, [] {}, [&] { return hookDue; });
  EXPECT_DOUBLE_EQ(engine.NextFrameDue(), hookDue);
  const platform::HookId always = engine.AddHook(platform::FramePhase::Late, [] {});
  EXPECT_LE(engine.NextFrameDue(), engine.Now());
  engine.RemoveHook(always);
  engine.RemoveHook(timed);

  // The tree changed under a component that follows it.
  mover.FollowTree();
  engine.RunFrames(2);
  EXPECT_EQ(engine.NextFrameDue(), kNothing);
  platform::TreeChanges::Mark();
  EXPECT_LE(engine.NextFrameDue(), engine.Now());
  engine.RunFrame();
  EXPECT_EQ(engine.NextFrameDue(), kNothing);
}

}  // namespace


// Whoever redoes work when the tree moves must not redo it for a read or a write of the
// same value.
TEST_F(FrameVisitsTest, ReadingARectOrSettingItsOwnValueIsNoChangeOfTheTree) {
  Object& object = Object::Create("placed", scene_);
  const std::uint64_t before = platform::TreeChanges::Version();
  EXPECT_EQ(object.Rect().size.x, 100);
  object.SetRect(object.Rect());
  object.SetPosition(object.Rect().position);
  object.SetAnchors(object.Rect().anchorMin, object.Rect().anchorMax);
  EXPECT_EQ(platform::TreeChanges::Version(), before);
  object.SetScale({2, 2, 1});
  EXPECT_GT(platform::TreeChanges::Version(), before);
  EXPECT_EQ(object.Rect().scale.x, 2);
}
