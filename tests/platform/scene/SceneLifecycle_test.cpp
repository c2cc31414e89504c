/*
 * Tests when scenes and their objects come and go: loading, replacing, holding back, unloading,
 * and destroying single objects. Each Probe writes its Awake, Start, Update and OnDestroy calls to
 * the shared journal, and the tests compare that order with what the scene manager reports.
 * Requests made between frames take effect in the scene phase of the next frame, so most tests ask
 * first, check that nothing has changed yet, then run a frame. OpenNow is the exception and
 * activates without one.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"

namespace {

using platform::LoadSceneMode;
using testsupport::Probe;
using testsupport::SceneJournal;

class SceneLifecycleTest : public testsupport::SceneTest {
 protected:
  // The three scenes exist as files before each test but none is loaded. In "Menu", "hidden" is
  // inactive and so should leave no journal entry, and "third" has no Probe, so only the list of
  // roots shows it. The "loader" of "Boot" asks to be kept, which takes it out of its scene.
  SceneLifecycleTest() {
    WriteScene("Menu", R"({"objects": [
      {"id": "window", "components": [{"type": "Probe"}], "children": [
        {"id": "button", "components": [{"type": "Probe"}]},
        {"id": "hidden", "active": false, "components": [{"type": "Probe"}]}]},
      {"id": "second", "components": [{"type": "Probe"}]},
      {"id": "third"}]})");
    WriteScene("Prompt", R"({"objects": [{"id": "prompt", "components": [{"type": "Probe"}]}]})");
    WriteScene("Boot", R"({"objects": [
      {"id": "loader", "components": [{"type": "Probe", "keep": true}]},
      {"id": "entry", "components": [{"type": "Probe"}]}]})");
  }

  // Gives the names in the scene's own order, which the tests compare as well. Children are left
  // out.
  static std::vector<std::string> RootNames(const platform::SceneHandle& scene) {
    std::vector<std::string> names;
    for (auto* root : scene.RootObjects()) names.push_back(root->Name());
    return names;
  }
};

TEST_F(SceneLifecycleTest, LoadAwakesInFileOrderAndStartsBeforeFirstUpdate) {
  // Calls the manager directly, because the test has to see the operation before a frame has run.
  auto op = Scenes().LoadSceneAsync("Menu", LoadSceneMode::Single);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(op->Progress(), 0.0f);
  EXPECT_TRUE(SceneJournal().empty()) << "nothing is created before the scene phase";

  Engine().RunFrame();
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_FALSE(op->Error());
  EXPECT_EQ(SceneJournal(), (std::vector<std::string>{"Awake:window", "Awake:button", "Awake:second"}))
      << "the inactive object does not wake";

  SceneJournal().clear();
  // Awake came in the frame of the load; Start and Update wait for this one. All Starts run before
  // the first Update, so an Update can count on its neighbours having started.
  Engine().RunFrame();
  EXPECT_EQ(SceneJournal(), (std::vector<std::string>{"Start:window", "Start:button", "Start:second", "Update:window",
                                                      "Update:button", "Update:second"}));

  auto scene = op->Scene();
  EXPECT_EQ(scene.Name(), "Menu");
  EXPECT_EQ(Scenes().GetSceneByName("Menu"), scene);
  EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"window", "second", "third"}));
  EXPECT_EQ(scene.RootObjects()[0]->Children().size(), 2u);
}

TEST_F(SceneLifecycleTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  auto boot = Load("Boot", LoadSceneMode::Single);
  auto menu = Load("Menu");
  Load("Prompt");
  ASSERT_TRUE(boot && menu);
  // The kept object lives in a scene of its own that appears first in the list, ahead of scenes
  // loaded before and after.
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"KeptAcrossScenes", "Boot", "Menu", "Prompt"}));
  EXPECT_EQ(RootNames(boot->Scene()), (std::vector<std::string>{"entry"})) << "the kept object left its scene";

  SceneJournal().clear();
  // "Menu" replaces an earlier load of itself, so the test also tells the old copy from the new
  // one.
  auto next = Load("Menu", LoadSceneMode::Single);
  ASSERT_TRUE(next);
  const auto& journal = SceneJournal();
  for (const char* gone : {"OnDestroy:entry", "OnDestroy:window", "OnDestroy:button", "OnDestroy:prompt"})
    EXPECT_NE(std::find(journal.begin(), journal.end(), gone), journal.end()) << gone;
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "OnDestroy:hidden"), journal.end()) << "never awoken";
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "OnDestroy:loader"), journal.end());
  // Old scenes go before the new one wakes.
  auto firstAwake = std::find(journal.begin(), journal.end(), "Awake:window");
  // "prompt" stands for the last of the old objects, as its scene was loaded last.
  auto lastDestroy = std::find(journal.begin(), journal.end(), "OnDestroy:prompt");
  EXPECT_LT(lastDestroy, firstAwake);

  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"KeptAcrossScenes", "Menu"}));
  EXPECT_FALSE(boot->Scene().IsValid());
  // A handle belongs to one load and not to a name: this one is dead although a new "Menu" is
  // loaded.
  EXPECT_FALSE(menu->Scene().IsValid());
  EXPECT_TRUE(next->Scene().IsValid());
  // The scene of kept objects shows up in the list of loaded scenes but cannot be looked up by
  // name, and a later test shows that it cannot be unloaded by name either.
  EXPECT_FALSE(Scenes().GetSceneByName("KeptAcrossScenes").IsValid());
  auto persistent = Scenes().LoadedScenes().front();
  ASSERT_EQ(RootNames(persistent), (std::vector<std::string>{"loader"}));
  // The kept object must have been moved for good: its own link to a scene and the scene's list of
  // roots have to agree.
  EXPECT_EQ(&persistent.RootObjects()[0]->GetScene(), persistent.Get());
}

TEST_F(SceneLifecycleTest, AdditiveLoadsOfOneSceneEachKnowTheirOwn) {
  auto first = Scenes().LoadSceneAsync("Prompt", LoadSceneMode::Additive);
  auto second = Scenes().LoadSceneAsync("Prompt", LoadSceneMode::Additive);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(Engine().RunUntil([&] { return first->IsDone() && second->IsDone(); }, 1.0));
  ASSERT_TRUE(first->Scene().IsValid() && second->Scene().IsValid());
  EXPECT_NE(first->Scene(), second->Scene());
  EXPECT_NE(first->Scene().Get()->Id(), second->Scene().Get()->Id());
  // With two scenes of one name, a lookup finds the one loaded first. Unloading by name picks the
  // same one, after which the lookup finds the second.
  EXPECT_EQ(Scenes().GetSceneByName("Prompt"), first->Scene());
  EXPECT_EQ(SceneJournal(), (std::vector<std::string>{"Awake:prompt", "Awake:prompt"}));

  auto unload = Scenes().UnloadSceneAsync("Prompt");
  ASSERT_TRUE(unload);
  EXPECT_TRUE(first->Scene().IsValid()) << "an unload takes effect in the scene phase";
  Engine().RunFrame();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(first->Scene().IsValid());
  EXPECT_EQ(Scenes().GetSceneByName("Prompt"), second->Scene());
  EXPECT_EQ(SceneJournal().back(), "OnDestroy:prompt");
}

TEST_F(SceneLifecycleTest, NamesWithoutSceneAndScenesNotLoadedGiveNoOperation) {
  for (const char* name : {"Nope", "", "../scenes/Menu", "scenes/Menu", ".."}) {
    // Cleared for each name, so that every refusal has to log its own message.
    platform::log::ClearCaptured();
    EXPECT_EQ(Scenes().LoadSceneAsync(name, LoadSceneMode::Single), nullptr) << name;
    EXPECT_TRUE(platform::log::Contains("cannot be loaded")) << name;
  }
  EXPECT_EQ(Scenes().UnloadSceneAsync("Menu"), nullptr);
  Load("Prompt");
  auto unload = Scenes().UnloadSceneAsync("Prompt");
  EXPECT_TRUE(unload);
  // The first unload is still waiting for its frame, so the scene is loaded but already spoken
  // for. A second operation would be waiting for a scene that is gone by then.
  EXPECT_EQ(Scenes().UnloadSceneAsync("Prompt"), nullptr) << "already on its way out";
  EXPECT_EQ(Scenes().UnloadSceneAsync("KeptAcrossScenes"), nullptr);
  // A bad name throws here, whereas LoadSceneAsync logs it and returns null.
  EXPECT_THROW(Scenes().SceneFile("../x"), std::invalid_argument);
  // The names come sorted: the constructor wrote "Menu", "Prompt" and "Boot" in that order.
  EXPECT_EQ(Scenes().SceneNames(), (std::vector<std::string>{"Boot", "Menu", "Prompt"}));
}

TEST_F(SceneLifecycleTest, HeldBackActivationWaitsInactiveUntilAllowed) {
  Load("Prompt");
  Settle();
  auto op = Scenes().LoadSceneAsync("Menu", LoadSceneMode::Single);
  ASSERT_TRUE(op);
  // Has to be set before the next frame, since a load that isn't held back finishes in the first
  // one.
  op->SetAllowActivation(false);
  Engine().RunFrames(30);
  EXPECT_FALSE(op->IsDone());
  // Progress stops at 0.9 while activation is held back, so code that waits for 1 would wait until
  // it is allowed.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->Scene().IsValid());
  EXPECT_FALSE(Scenes().GetSceneByName("Menu").IsValid());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Prompt"}));
  EXPECT_TRUE(SceneJournal().empty());

  op->SetAllowActivation(true);
  Engine().RunFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Menu"}));
  // The old scene stayed through the whole wait and goes only now, before the new one wakes.
  EXPECT_EQ(SceneJournal().front(), "OnDestroy:prompt");
}

TEST_F(SceneLifecycleTest, DestroyedObjectsGoAtTheScenePhaseChildrenFirst) {
  auto op = Load("Menu");
  Probe* window = FindProbe(op->Scene(), "window");
  Probe* button = FindProbe(op->Scene(), "button");
  ASSERT_TRUE(window && button);
  // OnDestroy may still use a neighbour that goes in the same flush.
  bool buttonAliveInOnDestroy = false;
  platform::Ref<Probe> buttonRef(button);
  // The button's OnDestroy has already run when the window's does, yet the button must still count
  // as alive. It follows that references may be cut only after the OnDestroy calls of the whole
  // flush.
  window->onDestroyed = [&](Probe&) { buttonAliveInOnDestroy = buttonRef.IsAlive(); };
  // A weak pointer doesn't keep the object, so it can show below that the last owner let go.
  std::weak_ptr<platform::Object> windowObject = window->GetObject().weak_from_this();

  Settle();
  button->GetObject().Destroy();  // the child, and then its parent, in one frame
  window->GetObject().Destroy();
  EXPECT_TRUE(SceneJournal().empty()) << "destruction is deferred";
  Engine().RunFrame();
  // The button is destroyed by its own call and again through its parent, but gets one OnDestroy.
  // "hidden" goes with the window too and leaves no entry, as it never woke.
  EXPECT_EQ(SceneJournal(), (std::vector<std::string>{"OnDestroy:button", "OnDestroy:window"}));
  EXPECT_TRUE(buttonAliveInOnDestroy);
  EXPECT_FALSE(buttonRef.IsAlive());
  EXPECT_TRUE(windowObject.expired()) << "nothing keeps a destroyed object";
  EXPECT_EQ(RootNames(op->Scene()), (std::vector<std::string>{"second", "third"}));
}

TEST_F(SceneLifecycleTest, OpenNowActivatesAtOnceAndActiveSceneFollowsLoads) {
  EXPECT_EQ(Scenes().ActiveScene().Name(), "Untitled") << "made when nothing is loaded";
  auto boot = Scenes().OpenNow("Boot");
  EXPECT_EQ(boot.Name(), "Boot");
  EXPECT_EQ(SceneJournal(), (std::vector<std::string>{"Awake:loader", "Awake:entry"}));
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"KeptAcrossScenes", "Boot"})) << "Untitled was replaced";
  // Compares addresses, as the active scene must be the very one that OpenNow returned and not
  // another of that name.
  EXPECT_EQ(&Scenes().ActiveScene(), boot.Get());
  Load("Prompt");
  EXPECT_EQ(Scenes().ActiveScene().Name(), "Prompt");

  // With no operation to carry an error, OpenNow throws: a runtime_error for an unknown scene, a
  // SceneFormatError for a bad file. Neither attempt may change the loaded scenes.
  EXPECT_THROW(Scenes().OpenNow("Nope"), std::runtime_error);
  WriteScene("Broken", R"({"objects": [{"id": 3}]})");
  EXPECT_THROW(Scenes().OpenNow("Broken"), platform::SceneFormatError);
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"KeptAcrossScenes", "Boot", "Prompt"}));
}

TEST_F(SceneLifecycleTest, FreeFunctionsUseTheCurrentEngine) {
  // No engine is passed in. That running the fixture's engine finishes this operation shows which
  // one was used.
  auto op = platform::SceneLoader::LoadSceneAsync("Prompt", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  Engine().RunFrame();
  EXPECT_EQ(platform::SceneLoader::GetSceneByName("Prompt"), op->Scene());
  EXPECT_TRUE(platform::SceneLoader::UnloadSceneAsync("Prompt"));
}

TEST_F(SceneLifecycleTest, EngineShutdownDestroysEveryScene) {
  {
    // A second engine in its own block, so that its destructor runs before the journal is
    // compared. The clear inside the block drops the Awake entries.
    platform::Engine engine;
    engine.Scenes().SetAssetsRoot(Assets().Path());
    engine.Scenes().OpenNow("Boot");
    SceneJournal().clear();
  }
  // The ordinary scene goes before the kept objects, so "loader" is last although it comes first
  // in the file.
  EXPECT_EQ(SceneJournal(), (std::vector<std::string>{"OnDestroy:entry", "OnDestroy:loader"}));
}

}  // namespace
