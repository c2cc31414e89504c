/*
 * Checks the scene helpers: turning catalogue entries into scene names, loading and unloading by
 * name, and finding a component in a loaded scene. The fixture registers two small component types
 * and writes the scenes that use them. A test starts a load, lets Await run the engine until the
 * task ends, and then inspects the returned handle or asks the loader which scenes are valid.
 * Failing loads are read straight from their tasks.
 */
#include "shell/SceneUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/Constants.h"

using Loading::Constants;
using platform::Task;

namespace {

// Its tag is filled from the scene document, which lets a test tell which of several windows a
// search returned.
class TestWindow : public platform::Component {
 public:
  std::string tag;
  static void DescribeFields(platform::FieldList<TestWindow>& fields) { fields.Field("tag", &TestWindow::tag); }
};

// Stands for an object that outlives scene changes: on waking it asks to be kept, and the
// single-load test later looks for it in the persistent scene.
class Kept : public platform::Component {
 protected:
  void Awake() override { GetObject().KeepAcrossScenes(); }
};

class SceneUtilsTest : public testsupport::EngineTest {
 protected:
  SceneUtilsTest() {
    platform::ComponentRegistry::Global().Register<TestWindow>("TestWindow");
    platform::ComponentRegistry::Global().Register<Kept>("Kept");
    // The holder comes first on purpose. A search that went down into children would return
    // "child", while one that looks at root objects in order returns "first".
    WriteScene("Screenshots", R"({"objects": [
      {"id": "holder", "children": [{"id": "nested", "components": [{"type": "TestWindow", "tag": "child"}]}]},
      {"id": "first", "components": [{"type": "TestWindow", "tag": "first"}]},
      {"id": "second", "components": [{"type": "TestWindow", "tag": "second"}]}
    ]})");
    WriteScene("OnlyNested", R"({"objects": [
      {"id": "holder", "children": [{"id": "nested", "components": [{"type": "TestWindow", "tag": "child"}]}]}
    ]})");
    WriteScene("AdPrompt", R"({"objects": [{"id": "prompt", "components": [{"type": "TestWindow"}]}]})");
    WriteScene("ModInfo", R"({"objects": [{"id": "window"}]})");
    WriteScene("Loader", R"({"objects": [{"id": "screen", "components": [{"type": "Kept"}]}]})");
  }

  // Runs the engine until the task ends, for at most five seconds, and moves the result out, so a
  // task passed here should not be read for its value again. A failed task throws from Result.
  template <class T>
  T Await(Task<T>& task) {
    Engine().RunUntil([&] { return task.IsDone(); }, 5.0);
    EXPECT_TRUE(task.IsDone());
    return std::move(task).Result();
  }
};

}  // namespace

TEST(Scenes, NamesAreTheEntriesTextAndOutsideValuesTheirDigits) {
  EXPECT_EQ(Loading::ToString(Constants::Scenes::MainSkins), "MainSkins");
  EXPECT_EQ(Loading::ToString(Constants::Scenes::ModInfo), "ModInfo");
  EXPECT_EQ(Loading::ToString(Constants::Scenes::GameLaunch), "GameLaunch");
  // Pins the number as well as the name: scene documents store a target scene as a number, so
  // reordering the entries would silently redirect them.
  EXPECT_EQ(static_cast<int>(Constants::Scenes::AdPrompt), 7);
  EXPECT_EQ(Loading::ToString(static_cast<Constants::Scenes>(42)), "42");
}

TEST_F(SceneUtilsTest, OutOfCatalogueValueFailsTheLoad) {
  // The value 42 becomes the name "42", for which no scene file exists, and the load fails before
  // any frame runs.
  auto task = SceneUtils::LoadScene(Loading::ToString(static_cast<Constants::Scenes>(42)), SceneLoadMode::Single);
  ASSERT_TRUE(task.IsDone());
  EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(SceneUtilsTest, FindsTheEarlierRootComponentAndNeverAChildOne) {
  auto load = SceneUtils::LoadScene("Screenshots", SceneLoadMode::Single);
  SceneHandle scene = Await(load);
  auto* window = SceneUtils::FindComponentIn<TestWindow>(scene);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->tag, "first");

  auto nested = SceneUtils::LoadScene("OnlyNested", SceneLoadMode::Single);
  // The only window sits below "holder", so the search has to come back with null.
  EXPECT_EQ(SceneUtils::FindComponentIn<TestWindow>(Await(nested)), nullptr);
}

TEST_F(SceneUtilsTest, SingleLoadRemovesThePromptAndTheWindowButNotKeptObjects) {
  auto loader = SceneUtils::LoadScene("Loader", SceneLoadMode::Single);
  Await(loader);
  auto window = SceneUtils::LoadScene("ModInfo", SceneLoadMode::Single);
  Await(window);
  // Additive, so that ModInfo stays loaded beside the prompt and the next single load has two
  // scenes to remove.
  auto prompt = SceneUtils::LoadScene("AdPrompt", SceneLoadMode::Additive);
  Await(prompt);
  ASSERT_TRUE(platform::SceneLoader::GetSceneByName("ModInfo").IsValid());
  ASSERT_TRUE(platform::SceneLoader::GetSceneByName("AdPrompt").IsValid());

  auto next = SceneUtils::LoadScene("Screenshots", SceneLoadMode::Single);
  Await(next);
  EXPECT_FALSE(platform::SceneLoader::GetSceneByName("ModInfo").IsValid());
  EXPECT_FALSE(platform::SceneLoader::GetSceneByName("AdPrompt").IsValid());
  bool screenKept = false;
  // The kept object no longer belongs to the Loader scene, so it is looked for by name among the
  // persistent roots. By now it has lived through two single loads.
  for (auto& root : Engine().Scenes().PersistentScene().Roots()) screenKept |= root->Name() == "screen";
  EXPECT_TRUE(screenKept);
}

// Both loads start before either has finished. The two scenes share one name, so only the handles
// can tell them apart; a lookup by name could hand both callers the same window.
TEST_F(SceneUtilsTest, TwoQuickLoadsOfOnePromptEachFindTheirOwnWindow) {
  auto first = SceneUtils::LoadScene("AdPrompt", SceneLoadMode::Additive);
  auto second = SceneUtils::LoadScene("AdPrompt", SceneLoadMode::Additive);
  SceneHandle a = Await(first);
  SceneHandle b = Await(second);
  ASSERT_TRUE(a.IsValid());
  ASSERT_TRUE(b.IsValid());
  EXPECT_FALSE(a == b);
  EXPECT_NE(SceneUtils::FindComponentIn<TestWindow>(a), SceneUtils::FindComponentIn<TestWindow>(b));
}

TEST_F(SceneUtilsTest, UnloadRemovesALoadedSceneAndFailsForOneNotLoaded) {
  auto prompt = SceneUtils::LoadScene("AdPrompt", SceneLoadMode::Additive);
  Await(prompt);
  auto unload = SceneUtils::UnloadScene("AdPrompt");
  Await(unload);
  EXPECT_FALSE(platform::SceneLoader::GetSceneByName("AdPrompt").IsValid());

  // The scene is already gone, so this task fails at once, without a frame being run.
  auto again = SceneUtils::UnloadScene("AdPrompt");
  ASSERT_TRUE(again.IsDone());
  EXPECT_THROW(again.Result(), std::runtime_error);
}

TEST_F(SceneUtilsTest, MalformedSceneFailsTheLoadWithTheFileInTheMessage) {
  // The type is not registered, so the file is found and parsed but its object cannot be built.
  WriteScene("Rate", R"({"objects": [{"id": "x", "components": [{"type": "NoSuchType"}]}]})");
  auto load = SceneUtils::LoadScene("Rate", SceneLoadMode::Additive);
  Engine().RunUntil([&] { return load.IsDone(); }, 5.0);
  ASSERT_TRUE(load.IsFailed());
  // Caught by hand because the message matters: it must name the file, or a broken scene would be
  // hard to track down.
  try {
    load.Result();
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("Rate.scene.json"), std::string::npos) << error.what();
  }
}
