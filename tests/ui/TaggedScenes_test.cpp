// The bundled mod and skin scenes as the presentation helpers tag them: localised labels in
// every shipped language, prompts that pop in over a click catcher, the back-key marks and
// the rate prompt's row of stars.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "HelpersFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/BackKey.h"
#include "ui/BlockRaycastScript.h"
#include "ui/ColorGroup.h"
#include "ui/LocalizationText.h"

using platform::Object;

namespace {

const std::vector<std::string> kTaggedScenes{"ModLaunch", "AdPrompt", "Rate", "GameLaunch", "SkinLoad"};

// Visits an object before its children, depth first. A visitor that activates objects therefore
// reaches each child when its parent is already active.
void Walk(Object& object, const std::function<void(Object&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) Walk(*child, visit);
}

}  // namespace

class TaggedScenesTest : public HelpersTest {};

TEST_F(TaggedScenesTest, EveryLabelIsLocalisedAndColoured_InEnglishAndGerman) {
  for (const char* language : {"en", "de"}) {
    UseTextsOf(ShippedAssets(), language);
    for (const std::string& name : kTaggedScenes) {
      SCOPED_TRACE(name + " in " + language);
      // The scene is opened afresh for each language, after UseTextsOf, because a label is filled
      // once and would keep the words of the language before.
      platform::Scene& scene = Open(name, ShippedAssets());
      int labels = 0;
      // Groups shown later (the install group) fill their labels when they are first shown.
      for (const auto& root : scene.Roots()) Walk(*root, [](Object& object) { object.SetActive(true); });
      // A second walk, begun only when every object has been activated, so labels in groups that
      // start hidden have had their chance to fill.
      for (const auto& root : scene.Roots())
        Walk(*root, [&](Object& object) {
          auto* text = object.GetComponent<platform::Text>();
          // Leaves only this visit; Walk still goes on to the children of an object without a
          // Text.
          if (!text) return;
          ++labels;
          EXPECT_NE(object.GetComponent<LocalizationText>(), nullptr) << object.Path() << " is a fixed text";
          EXPECT_NE(object.GetComponent<ColorGroup>(), nullptr) << object.Path() << " is not coloured";
          EXPECT_FALSE(text->GetText().empty()) << object.Path();
          // The marker stands in the label when a key is found neither in the chosen language nor
          // in the English fallback.
          EXPECT_EQ(text->GetText().find("[missing:"), std::string::npos) << object.Path() << ": " << text->GetText();
        });
      // Without a minimum, a scene in which the walk found no Text at all would pass.
      EXPECT_GE(labels, 3);
    }
  }
}

TEST_F(TaggedScenesTest, TheBackKeyPressesEachScenesWayOut) {
  const struct {
    const char* scene;
    const char* button;
  } table[] = {
      {"ModLaunch", "Canvas/Header/BackButton"},          {"GameLaunch", "Canvas/Header/CatalogueButton"},
      {"AdPrompt", "Canvas/Dialog/CloseButton"},          {"Rate", "Canvas/Dialog/CloseButton"},
      {"SkinLoad", "SkinPrompt/Panel/CloseButton"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.scene);
    // Each opens on top of the ones before, so it is the topmost scene.
    platform::Scene& scene = Open(row.scene, ShippedAssets());
    // Compares addresses, so it must be this scene's own button. The scenes opened earlier are
    // still there with their ways out, and one of theirs would fail the test.
    EXPECT_EQ(FindBackKeyButton(), &Find(scene, row.button));
  }
}

TEST_F(TaggedScenesTest, PromptsPopInQuicklyOverABackdropThatCatchesClicks) {
  const struct {
    const char* scene;
    const char* backdrop;
    const char* mainButton;
  } table[] = {
      {"AdPrompt", "Canvas/Backdrop", "Canvas/Dialog/WatchButton"},
      {"Rate", "Canvas/Backdrop", "Canvas/Dialog/RateButton"},
      {"SkinLoad", "SkinPrompt/Backdrop", "SkinPrompt/Panel/WatchAdButton"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.scene);
    platform::Scene& scene = Open(row.scene, ShippedAssets());
    Object& backdrop = Find(scene, row.backdrop);
    EXPECT_NE(backdrop.GetComponent<BlockRaycastScript>(), nullptr);
    // An assertion that stops the test, because the next line dereferences the image.
    ASSERT_NE(backdrop.GetComponent<platform::Image>(), nullptr);
    EXPECT_TRUE(backdrop.GetComponent<platform::Image>()->IsRaycastTarget());
    EXPECT_EQ(backdrop.GetComponent<ColorGroup>(), nullptr) << "a theme colour would make it opaque";

    auto& button = *Find(scene, row.mainButton).GetComponent<platform::Button>();
    // The two waits bracket the growth: it must last longer than 0.2 s and be over by 0.5 s. A
    // prompt left at the component's default of 2.5 s would fail the second check.
    Engine().RunFor(0.2);
    EXPECT_FALSE(button.IsInteractable()) << "dead while the prompt grows";
    Engine().RunFor(0.3);
    EXPECT_TRUE(button.IsInteractable()) << "live within half a second";
  }
}

TEST_F(TaggedScenesTest, TheRateStarsMakeOneRowOfFiveOnEveryScreen) {
  // The default window, a phone-sized 16:9 screen, a 4:3 one, 20:9 and 21:9 phones, and a
  // portrait phone.
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768},
                                      std::pair{2400, 1080}, std::pair{2560, 1080}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    // Set before the scene opens, so that whatever is worked out from the screen as the scene is
    // created uses this size.
    platform::Screen::SetSize(width, height);
    platform::Scene& scene = Open("Rate", ShippedAssets());
    // This is the rect's own size, which is held apart from its scale, so the test need not wait
    // for the dialog to finish growing.
    const platform::Vec2 row = Find(scene, "Canvas/Dialog/Stars").Rect().size;
    for (const char* stars : {"Canvas/Dialog/Stars/Empty", "Canvas/Dialog/Stars/Fill"}) {
      SCOPED_TRACE(stars);
      const auto& image = *Find(scene, stars).GetComponent<platform::Image>();
      // The half unit applies to all five tiles together: a row 500 wide needs tiles between 99.9
      // and 100.1.
      EXPECT_NEAR(image.TileSize().x * 5, row.x, 0.5f);
      EXPECT_GE(image.TileSize().y, row.y - 0.5f) << "one row, not a second one peeking out";
    }
  }
}

TEST_F(TaggedScenesTest, TheRateDialogClearsTheLaunchHeader_AndItsButtonsStayCentred) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    platform::Screen::SetSize(width, height);
    platform::Scene& launch = Open("ModLaunch", ShippedAssets());
    platform::Scene& rate = Open("Rate", ShippedAssets());
    // Screen rectangles shrink with the dialog's scale, so measuring before the growth ends would
    // give a dialog that is too small and clears the header too easily.
    Engine().RunFor(0.5);  // the dialog's pop-in
    const platform::Rect header = platform::Layout::ScreenRect(Find(launch, "Canvas/Header"));
    const platform::Rect dialog = platform::Layout::ScreenRect(Find(rate, "Canvas/Dialog"));
    // Here y grows upwards, so y + height is the dialog's top edge and header.y is the header's
    // bottom edge; the gap must be at least 10.
    EXPECT_LE(dialog.y + dialog.height, header.y - 10) << "the dialog's top stays clear of the header";

    const float centre = dialog.Center().x;
    Object& close = Find(rate, "Canvas/Dialog/CloseButton");
    Object& rateButton = Find(rate, "Canvas/Dialog/RateButton");
    // The rate button starts hidden, and a hidden button must take no room in the row, or the
    // close button would sit off centre.
    EXPECT_FALSE(rateButton.ActiveSelf());
    EXPECT_NEAR(platform::Layout::ScreenRect(close).Center().x, centre, 0.5f) << "alone, close is centred";
    rateButton.SetActive(true);
    // Both rectangles are read after the rate button appears, as the close button has to move
    // aside for it. No frame runs in between, so the new layout must already show.
    const platform::Rect left = platform::Layout::ScreenRect(close), right = platform::Layout::ScreenRect(rateButton);
    // The middle of the pair lies halfway between the close button's left edge and the rate
    // button's right edge: edges at 800 and 1120 give 960, the centre of a dialog in the middle of
    // a 1920 wide screen.
    EXPECT_NEAR((left.x + right.x + right.width) / 2, centre, 0.5f) << "the pair is centred";
    EXPECT_LT(left.x + left.width, right.x);
    // Removes both scenes' objects and runs a frame before the next size, so each size is measured
    // on a fresh pair.
    for (auto* scene : {&rate, &launch})
      for (const auto& root : scene->Roots()) root->Destroy();
    Engine().RunFrame();
  }
}
