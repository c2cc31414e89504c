#include "skins/Skin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SkinsFixture.h"

using namespace skinstest;
using platform::log::Level;

namespace {

class SkinTest : public SkinsTest {};

int CountLog(const std::string& text, Level level = Level::Error) {
  int count = 0;
  for (const auto& line : platform::log::Captured())
    count += line.level == level && line.text.find(text) != std::string::npos;
  return count;
}

}  // namespace

TEST_F(SkinTest, Start_ShowsTheRecordsPictureAndHidesTheLabel) {
  OpenCatalogue();
  auto* icon = Find("MainSkins", "Entry")->FindChild("Button")->FindChild("Icon")->GetComponent<platform::Image>();
  ASSERT_NE(icon->GetSprite(), nullptr);
  EXPECT_EQ(icon->GetSprite()->AssetPath(), "images/skins/a.png");
  EXPECT_EQ(icon->GetSprite(), skin_->Data()->DisplayedIcon());
  EXPECT_EQ(skin_->Data()->SkinTexturePath(), "skins/a.png");
  EXPECT_FALSE(LabelShown());
}

// The entry of an icon that does not decode leaves the grid; the catalogue scene loads.
TEST_F(SkinTest, ABrokenIcon_LeavesOutItsEntry_NotTheCatalogue) {
  Assets().Write("images/skins/a.png", "BM\x36\0\0\0 a bitmap, which is not a catalogue picture");
  OpenCatalogue();
  EXPECT_EQ(skin_->Data(), nullptr);
  EXPECT_FALSE(skin_->GetObject().ActiveSelf());
  EXPECT_EQ(CountLog("A catalogue item is left out: ", Level::Error), 1);
  EXPECT_EQ(CountLog("a.png does not decode: not a PNG or JPEG file"), 1);
}

TEST_F(SkinTest, Yes_SavesTheTextureUnchanged_ShowsTheLabelAtOnce_AndHidesIt5SecondsLater) {
  WriteTexture("skins/a.png", TextureBytes("a"));
  OpenCatalogue();
  OpenPrompt();
  EXPECT_EQ(Window()->GetObject().FindChild("SkinImage")->GetComponent<platform::Image>()->GetSprite(),
            skin_->Data()->DisplayedIcon());
  // The backdrop keeps taps off the catalogue: no second prompt opens.
  Tap({250, 250});
  Engine().RunFrames(3);
  EXPECT_EQ(LoadedCount("SkinLoad"), 1);

  TapWatchAd();
  CloseAdvertNow();
  EXPECT_FALSE(LabelShown()) << "the label waits for the picture to be written";
  ASSERT_TRUE(Engine().RunUntil([&] { return LabelShown(); }, 1.0));
  EXPECT_EQ(ReadFile(Saved("a.png")), TextureBytes("a"));
  EXPECT_TRUE(PromptGone());

  // Game-clock seconds since the label showed (the manual clock steps 1/60 s frames).
  Engine().RunFor(4.8);
  EXPECT_TRUE(LabelShown());
  Engine().RunFor(0.3);
  EXPECT_FALSE(LabelShown());
  // The skin road never asks for an interstitial.
  EXPECT_FALSE(platform::log::Contains("INTERSTITIAL"));
  EXPECT_FALSE(platform::log::Contains("Unhandled"));
}

TEST_F(SkinTest, No_LeavesTheEntryAsItWas_ReadsNothing_AndRemovesThePrompt) {
  // No texture file exists: a read would fail and be logged.
  struct Case {
    const char* what;
    std::function<void()> answer;
  };
  const Case cases[] = {
      {"the close button", [this] { TapClose(); }},
      {"no advert ready",
       [this] {
         Tap({1100, 650});
         Engine().RunFrame();
       }},
      {"an advert that fails to show",
       [this] {
         sdk_.ForceShowFailure(AdUnit::RewardedVideo, true);
         sdk_.SetReady(AdUnit::RewardedVideo, true);
         Tap({1100, 650});
         Engine().RunFrames(2);
         sdk_.ForceShowFailure(AdUnit::RewardedVideo, false);
       }},
  };
  OpenCatalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPrompt();
    c.answer();
    EXPECT_TRUE(PromptGone());
    Engine().RunFor(0.5);
    EXPECT_FALSE(LabelShown());
    EXPECT_FALSE(fs::exists(Saved("a.png")));
    EXPECT_FALSE(Logged(Level::Error, "")) << "nothing was read, nothing failed";
  }
}

TEST_F(SkinTest, TwoYesAnswersLessThan5SecondsApart_TheLabelVanishes5SecondsAfterTheFirst) {
  WriteTexture("skins/a.png", TextureBytes("a"));
  OpenCatalogue();
  OpenPrompt();
  TapWatchAd();
  CloseAdvertNow();
  ASSERT_TRUE(Engine().RunUntil([&] { return LabelShown(); }, 1.0));
  ASSERT_TRUE(PromptGone());

  Engine().RunFor(2.0);
  OpenPrompt();
  TapWatchAd();
  CloseAdvertNow();
  ASSERT_TRUE(PromptGone());
  ASSERT_TRUE(LabelShown());

  // About 2.2 s have passed since the first yes: its routine hides the label at 5 s.
  Engine().RunFor(2.5);
  EXPECT_TRUE(LabelShown());
  Engine().RunFor(0.5);
  EXPECT_FALSE(LabelShown());
  Engine().RunFor(4.0);  // the second routine ends too, hiding a hidden label
  EXPECT_FALSE(LabelShown());
  EXPECT_FALSE(platform::log::Contains("Unhandled"));
}

TEST_F(SkinTest, LeavingTheCatalogueWhileTheLabelShows_EndsTheRoutineQuietly) {
  WriteTexture("skins/a.png", TextureBytes("a"));
  OpenCatalogue();
  OpenPrompt();
  TapWatchAd();
  CloseAdvertNow();
  ASSERT_TRUE(Engine().RunUntil([&] { return LabelShown(); }, 1.0));
  ASSERT_TRUE(PromptGone());

  auto op = Engine().Scenes().LoadSceneAsync("Mods", platform::LoadSceneMode::Single);
  ASSERT_TRUE(Engine().RunUntil([&] { return op->IsDone(); }, 1.0));
  Engine().RunFor(6.0);
  EXPECT_FALSE(Loaded("MainSkins"));
  EXPECT_FALSE(Logged(Level::Error, "")) << "nothing touched the destroyed label";
}

// A prompt whose task fails must not stay over the catalogue: the entry unloads it on that
// path too, shows no label, and the failure still reaches the log naming the file.
TEST_F(SkinTest, APromptThatFails_IsRemoved_ShowsNoLabel_AndTheFailureIsLogged) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string logged;
  };
  const Case cases[] = {
      {"the texture is missing", [] {}, "skins/a.png"},
      {"the gallery cannot write the picture",
       [this] {
         WriteTexture("skins/a.png", TextureBytes("a"));
         // A folder holds the picture's place: the write itself fails, on the worker.
         fs::create_directories(Saved("a.png") / "occupied");
       },
       "Skins Minecraft/a.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Assets().Path() / "streaming");
    fs::remove_all(Assets().Path() / "pictures");
    platform::log::ClearCaptured();
    c.arrange();
    OpenCatalogue();
    OpenPrompt();
    TapWatchAd();
    CloseAdvertNow();
    EXPECT_TRUE(PromptGone());
    Engine().RunFor(0.5);
    EXPECT_FALSE(LabelShown());
    EXPECT_FALSE(fs::is_regular_file(Saved("a.png")));
    EXPECT_TRUE(Logged(Level::Error, "Unhandled")) << "the failure reaches the log";
    EXPECT_TRUE(Logged(Level::Error, c.logged));
  }
}

TEST_F(SkinTest, APromptSceneWithoutAWindow_IsUnloadedAtOnce) {
  WriteScene("SkinLoad", R"({"objects": [{"id": "canvas", "components": [{"type": "Canvas"}]}]})");
  OpenCatalogue();
  Tap({250, 250});
  ASSERT_TRUE(Engine().RunUntil([&] { return Loaded("SkinLoad"); }, 1.0));
  EXPECT_TRUE(PromptGone());
  EXPECT_FALSE(LabelShown());
}
