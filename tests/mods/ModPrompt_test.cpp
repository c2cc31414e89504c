/*
 * Opens the advert prompt's scene and checks the answer that ProcessPrompt hands back: no for a
 * close, yes once a rewarded advert has been watched and closed, an error when no answer can come.
 * Taps go through the scene's buttons, while the fixture's SDK decides whether an advert is ready
 * and when it ends. An answer is given once, so later taps and late advert results must end up in
 * the log and leave it as it was.
 */
#include "mods/ModPrompt.h"

#include <gtest/gtest.h>

#include <string>

#include "ModsFixture.h"
#include "platform/base/Errors.h"
#include "platform/ui/Image.h"

using modstest::CountLog;
using modstest::ModsTest;
using platform::adsdk::AdUnit;

namespace {

class ModPromptTest : public ModsTest {
 protected:
  // The scene is loaded and fully grown before a test body runs, so its buttons take taps at once.
  // No record has been handed over yet; each test calls ProcessPrompt itself.
  ModPromptTest() {
    Open("AdPrompt", SceneLoadMode::Additive);
    WaitForPopIn();
    prompt_ = SceneUtils::FindComponentIn<ModPrompt>(platform::SceneLoader::GetSceneByName("AdPrompt"));
    // The icon is shot2.png, unlike the icon.png authored in the scene, so a changed picture
    // proves that the record was used.
    record_ = Record(R"("MainIcon": "images/mods/sample/shot2.png", "ModPath": "sample.mcaddon")");
  }
  platform::Image& Icon() { return *Find("AdPrompt", "Canvas/Dialog/IconFrame/Icon").GetComponent<platform::Image>(); }
  void Watch() {
    TapOn("AdPrompt", "Canvas/Dialog/WatchButton");
    sdk_.DeliverPending();
  }
  // The fixture turns automatic closing off, so an advert stays up until this runs. A failed
  // ASSERT here leaves only the helper, not the calling test.
  void CloseAdvert() {
    ASSERT_TRUE(sdk_.CloseAdvert());
    sdk_.DeliverPending();
    Engine().RunFrame();
  }

  ModPrompt* prompt_ = nullptr;
  std::shared_ptr<const ModData> record_;
};

}  // namespace

TEST_F(ModPromptTest, ShowsTheRecordsIconAndAnswersNoOnClose) {
  ASSERT_NE(prompt_, nullptr);
  ASSERT_EQ(Icon().GetSprite()->AssetPath(), "images/mods/sample/icon.png") << "the scene's own picture first";
  auto answer = prompt_->ProcessPrompt(record_);
  EXPECT_EQ(Icon().GetSprite().get(), record_->MainIcon().get());
  EXPECT_FALSE(answer.IsDone());
  TapOn("AdPrompt", "Canvas/Dialog/CloseButton");
  ASSERT_TRUE(answer.IsDone());
  EXPECT_FALSE(answer.Result());

  TapOn("AdPrompt", "Canvas/Dialog/CloseButton");  // a second answer is refused; the first stands
  EXPECT_EQ(CountLog("ModPrompt: close was refused: the prompt has already been answered"), 1);
}

TEST_F(ModPromptTest, WatchingTheAdvertAnswersYesAtItsClose) {
  sdk_.SetReady(AdUnit::RewardedVideo, true);
  auto answer = prompt_->ProcessPrompt(record_);
  Watch();
  ASSERT_EQ(sdk_.AdvertOnScreen(), AdUnit::RewardedVideo);
  Engine().RunFor(sdk_.Settings().rewardedSeconds);
  EXPECT_FALSE(answer.IsDone()) << "the yes comes at the close of the advert";
  CloseAdvert();
  ASSERT_TRUE(answer.IsDone());
  EXPECT_TRUE(answer.Result());
}

TEST_F(ModPromptTest, NoAdvertReadyAnswersNoAtOnce) {
  // Without a SetReady call the fixture's setting holds: no rewarded video is ready.
  auto answer = prompt_->ProcessPrompt(record_);
  Watch();
  Engine().RunFrame();
  ASSERT_TRUE(answer.IsDone());
  EXPECT_FALSE(answer.Result());
}

TEST_F(ModPromptTest, CloseDuringTheAdvertStandsAndTheLateResultIsRefused) {
  sdk_.SetReady(AdUnit::RewardedVideo, true);
  auto answer = prompt_->ProcessPrompt(record_);
  Watch();
  // The advert covers the screen; the close button is still live underneath for the app.
  Find("AdPrompt", "Canvas/Dialog/CloseButton").GetComponent<platform::Button>()->onClick().Invoke();
  ASSERT_TRUE(answer.IsDone());
  EXPECT_FALSE(answer.Result());
  // The prompt's scene goes, as its caller unloads it, before the advert ends.
  auto unload = SceneUtils::UnloadScene("AdPrompt");
  ASSERT_TRUE(Engine().RunUntil([&] { return unload.IsDone(); }, 2.0));
  // The scene is unloaded by now, so the advert's result comes too late for it and must do no more
  // than log a refusal.
  Engine().RunFor(sdk_.Settings().rewardedSeconds);
  CloseAdvert();
  EXPECT_EQ(CountLog("ModPrompt: the advert's result was refused: the prompt has already been answered"), 1);
}

TEST_F(ModPromptTest, MisuseIsAClearErrorNeverACrash) {
  TapOn("AdPrompt", "Canvas/Dialog/CloseButton");
  EXPECT_EQ(CountLog("ModPrompt: close came before ProcessPrompt"), 1);

  // A null record fails through the returned answer, not as a throw from the call: the answer is
  // done at once and Result throws.
  auto none = prompt_->ProcessPrompt(nullptr);
  ASSERT_TRUE(none.IsDone());
  EXPECT_THROW(none.Result(), std::invalid_argument);

  // A fresh ProcessPrompt replaces the earlier pending answer, whose waiter hears so at once.
  auto first = prompt_->ProcessPrompt(record_);
  auto second = prompt_->ProcessPrompt(record_);
  ASSERT_TRUE(first.IsDone());
  EXPECT_THROW(first.Result(), platform::InvalidOperation);
  EXPECT_FALSE(second.IsDone());
  TapOn("AdPrompt", "Canvas/Dialog/CloseButton");
  ASSERT_TRUE(second.IsDone());
  EXPECT_FALSE(second.Result());
}

TEST_F(ModPromptTest, APromptWhoseSceneGoesUnansweredFailsItsWaiter) {
  auto answer = prompt_->ProcessPrompt(record_);
  auto unload = SceneUtils::UnloadScene("AdPrompt");
  ASSERT_TRUE(Engine().RunUntil([&] { return unload.IsDone(); }, 2.0));
  ASSERT_TRUE(answer.IsDone()) << "a wait on a prompt that has gone must not hang";
  // EXPECT_THROW would check the type alone; the catch also checks the message, and ADD_FAILURE
  // covers a Result that returns normally.
  try {
    answer.Result();
    ADD_FAILURE() << "no error";
  } catch (const platform::InvalidOperation& error) {
    EXPECT_NE(std::string(error.what()).find("before it was answered"), std::string::npos) << error.what();
  }
}
