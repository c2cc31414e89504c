/*
 * Calls the prompt window's ProcessPrompt directly and checks the result of its task, the files in
 * the gallery folder and the errors logged. Each test loads the catalogue, lays the prompt scene
 * over it and takes the record from the catalogue's entry. Answers come from the Close button's
 * click event or from a rewarded advert that is tapped and then closed. After a yes the task is
 * still pending and ends in later frames, so a test can act in between.
 */
#include "skins/SkinLoadWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "SkinsFixture.h"
#include "content/WebRequestException.h"
#include "shell/SceneUtils.h"

using namespace skinstest;
using platform::log::Level;

namespace {

// Here the test holds the prompt's task itself, so it can look at its result, its failure and the
// moment it completes.
class SkinLoadWindowTest : public SkinsTest {
 protected:
  // A fresh catalogue whose entry's record names `texturePath`, with the prompt scene
  // loaded on top of it directly (no tap): the test drives ProcessPrompt itself.
  std::shared_ptr<const SkinData> RecordAndPrompt(const std::string& texturePath) {
    // The record's path comes from the scene file, so the file must be written before the
    // catalogue loads.
    WriteCatalogue(texturePath);
    OpenCatalogue();
    // Additive keeps MainSkins loaded, and with it the entry that skin_ points to.
    auto load = SceneUtils::LoadScene("SkinLoad", SceneLoadMode::Additive);
    // EXPECT, not ASSERT: a fatal assertion returns no value, and this helper must return the
    // record.
    EXPECT_TRUE(Engine().RunUntil([&] { return load.IsDone(); }, 1.0));
    window_ = SceneUtils::FindComponentIn<SkinLoadWindow>(load.Result());
    EXPECT_NE(window_, nullptr);
    return skin_->Data();
  }
  platform::Button& CloseButton() { return *window_->GetObject().FindChild("Close")->GetComponent<platform::Button>(); }
  // A failed task counts as done too; false means it is still pending after one second of engine
  // time.
  bool Finish(const platform::Task<bool>& task) { return Engine().RunUntil([&] { return task.IsDone(); }, 1.0); }
  int AlbumFiles() {
    int count = 0;
    // Iterating over a missing folder would throw, and before the first save the folder may not
    // exist; that counts as 0.
    if (fs::exists(Saved("")))
      for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Saved(""))) ++count;
    return count;
  }

  // Belongs to the prompt scene loaded last; each RecordAndPrompt call sets it anew.
  SkinLoadWindow* window_ = nullptr;
};

}  // namespace

// Two records whose paths end alike would share a file; the name saved must be exactly
// the record's path as the gallery reduces it, no other.
TEST_F(SkinLoadWindowTest, Yes_SavesTheTextureUnchanged_UnderThePathsFileName_OnlyOnceWritten) {
  struct Case {
    std::string texturePath;
    std::string saved;
  };
  const Case cases[] = {{"skins/a.png", "a.png"}, {"b.png", "b.png"}, {"skins/deep/c.png", "c.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texturePath);
    // Each case starts with no album, so the final count of 1 can only be this case's own file.
    fs::remove_all(Saved(""));
    WriteTexture(c.texturePath, TextureBytes(c.texturePath));
    auto record = RecordAndPrompt(c.texturePath);
    auto task = window_->ProcessPrompt(record);
    // No frame has run since the call, so the window must set the picture before its first wait.
    EXPECT_EQ(window_->GetObject().FindChild("SkinImage")->GetComponent<platform::Image>()->GetSprite(),
              record->DisplayedIcon());
    TapWatchAd();
    CloseAdvertNow();
    EXPECT_FALSE(task.IsDone()) << "no answer before the picture is written";
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(ReadFile(Saved(c.saved)), TextureBytes(c.texturePath));
    EXPECT_EQ(AlbumFiles(), 1);
  }
}

TEST_F(SkinLoadWindowTest, CloseWhileTheTextureIsRead_TheSaveGoesOn_TheAnswerStaysYes_TheLateCloseIsLogged) {
  WriteTexture("skins/a.png", TextureBytes("a"));
  auto record = RecordAndPrompt("skins/a.png");
  auto task = window_->ProcessPrompt(record);
  TapWatchAd();
  CloseAdvertNow();
  ASSERT_FALSE(task.IsDone()) << "the texture is being read";
  // No frame runs between the advert's close and this press; a frame here could let the save
  // finish first.
  CloseButton().onClick().Invoke();
  EXPECT_TRUE(Logged(Level::Error, "already been answered; the close button came too late"));
  ASSERT_TRUE(Finish(task));
  EXPECT_TRUE(task.Result());
  EXPECT_EQ(ReadFile(Saved("a.png")), TextureBytes("a"));
}

TEST_F(SkinLoadWindowTest, AnswersTooEarlyOrTooLate_AreLoggedErrors_AndTheFirstAnswerStands) {
  auto record = RecordAndPrompt("skins/a.png");
  CloseButton().onClick().Invoke();  // nothing asked yet
  EXPECT_TRUE(Logged(Level::Error, "before it was asked anything"));

  auto task = window_->ProcessPrompt(record);
  EXPECT_FALSE(task.IsDone()) << "the early press answered nothing";
  CloseButton().onClick().Invoke();
  // A no completes the task within the click itself, while a yes completes it only after the file
  // is written.
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(task.Result());

  // Cleared so that the next match can only come from the press that follows.
  platform::log::ClearCaptured();
  CloseButton().onClick().Invoke();
  EXPECT_TRUE(Logged(Level::Error, "the close button came too late"));
  // The advert button still shows its advert; its outcome is dropped.
  TapWatchAd();
  CloseAdvertNow();
  EXPECT_TRUE(Logged(Level::Error, "the rewarded advert came too late"));
  EXPECT_FALSE(task.Result());
  // Gives a save started by mistake time to reach the folder before the files are counted.
  Engine().RunFor(0.5);
  EXPECT_EQ(AlbumFiles(), 0);
}

TEST_F(SkinLoadWindowTest, ARecordThatCannotBeSaved_FailsThePrompt_AndSavesNothing) {
  struct Case {
    const char* what;
    std::string texturePath;  // empty: no record at all
    // Gets the finished task; a failure stored in it is thrown when Result() is called.
    std::function<void(const platform::Task<bool>&)> expect;
  };
  const Case cases[] = {
      {"no record", "", [](const auto& task) { EXPECT_THROW(task.Result(), std::invalid_argument); }},
      {"a missing texture", "skins/none.png",
       [](const auto& task) { EXPECT_THROW(task.Result(), Loading::WebRequestException); }},
      {"a path out of the streaming assets", "../a.png",
       [](const auto& task) { EXPECT_THROW(task.Result(), std::invalid_argument); }},
  };
  // From the streaming folder, "../a.png" leads to this file, one level up. Since it exists, the
  // case cannot pass merely because nothing is there to read.
  Assets().Write("a.png", TextureBytes("outside"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto record = RecordAndPrompt(c.texturePath.empty() ? "skins/a.png" : c.texturePath);
    auto task = window_->ProcessPrompt(c.texturePath.empty() ? nullptr : record);
    // The null record's task must end without any answer; the other two need the advert's yes
    // before they fail.
    if (!c.texturePath.empty()) {
      TapWatchAd();
      CloseAdvertNow();
    }
    ASSERT_TRUE(Finish(task));
    c.expect(task);
    EXPECT_EQ(AlbumFiles(), 0);
  }
}
