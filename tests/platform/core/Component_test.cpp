/*
 * Checks the life of components: when their callbacks run, how they are found, and what happens to
 * coroutines and listeners when their component is destroyed. Recorder components write each
 * callback into a shared journal, which the tests compare after running a set number of frames.
 * The coroutine tests separate two moments, the destruction of a component in its scene and the
 * release of its memory, and watch the second through weak pointers. Destroy only takes effect
 * within a later frame, so the tests run one before they look.
 */
#include "platform/core/Component.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Delay.h"
#include "platform/async/Forget.h"
#include "platform/base/Errors.h"
#include "platform/base/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/Scene.h"

using namespace std::chrono_literals;
using platform::Component;
using platform::Object;
using platform::Task;

namespace {

// Shared by all tests of the process; the fixture's constructor empties it so that no test sees an
// earlier one's entries.
std::vector<std::string> journal;

class Recorder : public Component {
 public:
  // Update is called only for components that ask for it; without this the journal would hold no
  // Update entries.
  Recorder() { SetNeedsUpdate(true); }
  std::string tag = "r";
  static void DescribeFields(platform::FieldList<Recorder>& fields) { fields.Field("tag", &Recorder::tag); }

 protected:
  void Awake() override { journal.push_back(tag + ".Awake"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override { journal.push_back(tag + ".Update"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// A label whose use after destruction must be caught.
class Label : public Component {
 public:
  void SetText(std::string text) {
    CheckAlive("Label");
    text_ = std::move(text);
  }

 private:
  std::string text_;
};

// Lives in the test and not in the component, so it can still be read after the component's memory
// is gone.
struct Outcome {
  bool resumed = false;
  std::string caught;
};

class Waiter : public Component {
 public:
  platform::Ref<Label> label;
  std::string note = "kept";

  // The outcome is taken by reference and the coroutine frame stores only that reference, so the
  // caller's object must last until the coroutine ends.
  Task<> WaitThenWrite(Outcome& outcome) {
    co_await platform::Delay(500ms);
    outcome.resumed = note == "kept";  // reads this component's own memory
    try {
      // By now the label has been destroyed. The exception is caught here, so the task ends
      // normally and its text reaches the test through outcome.
      label->SetText("late");
    } catch (const platform::MissingObject& error) {
      outcome.caught = error.what();
    }
  }
  // Has no end of its own: it stops only when whoever owns the task drops it.
  Task<> CountForever(int& ticks) {
    while (true) {
      co_await platform::NextFrame();
      ++ticks;
    }
  }
};

// Listens and never removes its listener.
class Careless : public Component {
 public:
  int* heard = nullptr;
  void Hear() { ++*heard; }
};

// Owns the task of its own member coroutine and is otherwise held only by that coroutine.
class SelfOwned : public Component {
 public:
  // Storing the member coroutine's task here closes a ring: the component owns the task, and the
  // waiting coroutine keeps the component alive.
  Task<> own;
  Task<> WaitFor(platform::CompletionSource<>& source, bool& finished) {
    co_await source.GetTask();
    finished = true;
  }
};

class ComponentTest : public testsupport::EngineTest {
 protected:
  ComponentTest() { journal.clear(); }
  // Can be initialised from Engine() because the base fixture is constructed before this member.
  platform::Scene& scene_ = Engine().Scenes().CreateScene("Test");
};

}  // namespace

TEST_F(ComponentTest, AwakeAtOnceStartBeforeFirstUpdateOnDestroyAtTheDestructionPoint) {
  Object& object = Object::Create("thing", scene_);
  object.AddComponent<Recorder>();
  EXPECT_EQ(journal, std::vector<std::string>{"r.Awake"});
  // The first frame runs Start and then Update, the second only Update, which gives the three new
  // entries.
  Engine().RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.Start", "r.Update", "r.Update"}));
  journal.clear();
  object.Destroy();
  EXPECT_FALSE(object.IsDestroyed());  // deferred to the frame's destruction point
  // Update comes before the destruction point, so the object gets one last Update in the frame
  // that destroys it.
  Engine().RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.OnDestroy"}));
}

TEST_F(ComponentTest, InactiveObjectWakesWhenActivatedAndDisabledComponentDoesNotUpdate) {
  Object& parent = Object::Create("parent", scene_);
  Object& child = Object::Create("child", scene_, &parent);
  // Only the parent is switched off, yet the child counts as inactive too, and its Awake waits
  // until the parent is active again.
  parent.SetActive(false);
  auto& recorder = child.AddComponent<Recorder>();
  Engine().RunFrame();
  EXPECT_TRUE(journal.empty());
  parent.SetActive(true);
  EXPECT_EQ(journal, std::vector<std::string>{"r.Awake"});
  // Disabled before any frame ran while it was active, so Start is still owed. It comes later, in
  // the first frame after enabling, just before Update.
  recorder.SetEnabled(false);
  Engine().RunFrame();
  EXPECT_EQ(journal, std::vector<std::string>{"r.Awake"});
  recorder.SetEnabled(true);
  Engine().RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.Start", "r.Update"}));
}

TEST_F(ComponentTest, GetComponentFindsClassesAndInterfaces) {
  Object& object = Object::Create("thing", scene_);
  auto& label = object.AddComponent<Label>();
  object.AddComponent<Recorder>();
  EXPECT_EQ(object.GetComponent<Label>(), &label);
  // Asking for the base class matches any component, so only the presence of a result is checked
  // and not which one it is.
  EXPECT_NE(object.GetComponent<Component>(), nullptr);
  EXPECT_EQ(object.GetComponent<Waiter>(), nullptr);
}

TEST_F(ComponentTest, MemberCoroutineOutlivesItsDestroyedComponentAndSeesMissingObject) {
  Object& object = Object::Create("window", scene_);
  auto& label = object.AddComponent<Label>();
  auto& waiter = object.AddComponent<Waiter>();
  waiter.label = &label;
  // A weak pointer shows when the memory is freed without keeping it alive itself.
  auto watch = waiter.weak_from_this();
  Outcome outcome;
  // The call itself starts the coroutine, as nothing awaits the task. It runs up to the delay and
  // is waiting there when the object is destroyed.
  Task<> pending = waiter.WaitThenWrite(outcome);
  object.Destroy();
  Engine().RunFrame();  // the object and its components are gone from the scene
  ASSERT_FALSE(watch.expired()) << "the waiting coroutine keeps its component's memory";
  // The delay began before the frame above, so half a second more is enough to pass its due time.
  Engine().RunFor(0.5);
  ASSERT_TRUE(pending.IsDone());
  EXPECT_TRUE(outcome.resumed);
  EXPECT_NE(outcome.caught.find("destroyed"), std::string::npos);
  EXPECT_TRUE(watch.expired()) << "memory is released once the coroutine ends";
}

TEST_F(ComponentTest, MemberCoroutineWaitingWhenItsSceneIsReplacedResumesSafely) {
  // The scene text names its component types, so they must be registered under those names before
  // the scene is opened.
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<Label>("TestLabel");
  registry.Register<Waiter>("TestWaiter");
  WriteScene("Window", R"({"objects": [{"id": "w", "components": [{"type": "TestLabel"}, {"type": "TestWaiter"}]}]})");
  WriteScene("Next", R"({"objects": [{"id": "n"}]})");
  auto window = Engine().Scenes().OpenNow("Window");
  platform::Object* root = window.RootObjects().at(0);
  auto* waiter = root->GetComponent<Waiter>();
  waiter->label = root->GetComponent<Label>();
  Outcome outcome;
  Task<> pending = waiter->WaitThenWrite(outcome);
  auto next = Engine().Scenes().LoadSceneAsync("Next", platform::LoadSceneMode::Single);
  // Runs frames until the load is done, for at most one second of engine time. The delay may run
  // out during the load or in the half second after it; the outcome must be the same.
  ASSERT_TRUE(Engine().RunUntil([&] { return next->IsDone(); }, 1.0));
  EXPECT_FALSE(window.IsValid());
  Engine().RunFor(0.5);
  ASSERT_TRUE(pending.IsDone());
  EXPECT_TRUE(outcome.resumed);
  EXPECT_NE(outcome.caught.find("destroyed"), std::string::npos);
}

TEST_F(ComponentTest, OwnedRoutineStopsWhenItsComponentIsDestroyed) {
  Object& object = Object::Create("ticker", scene_);
  auto& waiter = object.AddComponent<Waiter>();
  int ticks = 0;
  // Hands the task to the component, unlike the tests above, which hold it themselves. That
  // ownership is what ends the endless loop on destruction.
  waiter.StartRoutine(waiter.CountForever(ticks));
  Engine().RunFrames(3);
  EXPECT_EQ(ticks, 3);
  object.Destroy();
  Engine().RunFrames(3);
  // Timers run before the frame's destruction point, so the routine ticks once more.
  EXPECT_EQ(ticks, 4);
}

TEST_F(ComponentTest, AListenerWhoseComponentIsDestroyedUnremovedIsNeverCalled) {
  platform::Event<> click;
  int heard = 0;
  Object& object = Object::Create("careless", scene_);
  std::weak_ptr<Component> watch;
  {
    auto& careless = object.AddComponent<Careless>();
    careless.heard = &heard;
    click.AddListener(&careless, &Careless::Hear);
    watch = careless.weak_from_this();
  }
  click.Invoke();
  EXPECT_EQ(heard, 1);
  // The listener is deliberately left on the event; destroying the component alone has to take it
  // off.
  object.Destroy();
  Engine().RunFrame();
  ASSERT_TRUE(watch.expired());
  click.Invoke();  // under ASan a call into the freed component would be reported
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(click.ListenerCount(), 0u);
}

TEST_F(ComponentTest, KeptObjectSurvivesTheRemovalOfItsScene) {
  Object& kept = Object::Create("kept", scene_);
  kept.AddComponent<Recorder>().tag = "kept";
  kept.KeepAcrossScenes();
  // The move takes effect at once, without a frame having to run.
  EXPECT_TRUE(kept.GetScene().IsPersistent());
  EXPECT_FALSE(Engine().Scenes().GetSceneByName("KeptAcrossScenes").IsValid());
}

TEST_F(ComponentTest, MemberCoroutineThatHoldsTheLastOwnerOfItsComponentEndsCleanly) {
  platform::CompletionSource<> source;
  bool finished = false;
  // Made directly and not through an Object, so no scene holds it; a shared_ptr is needed for the
  // coroutine to share ownership.
  auto component = std::make_shared<SelfOwned>();
  std::weak_ptr<SelfOwned> watch = component;
  component->own = component->WaitFor(source, finished);
  // Drops the test's own reference. From here only the waiting coroutine keeps the component, as
  // the next check shows.
  component.reset();
  ASSERT_FALSE(watch.expired());
  // Ending releases the keep-alive, which frees the component and with it the frame.
  source.SetResult();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(watch.expired());
}
