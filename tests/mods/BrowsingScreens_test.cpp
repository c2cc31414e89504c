// The browsing screens as a user sees them, at 16:9 and at 4:3: nothing leaves the screen,
// the blocks of a screen do not overlap, and the pictures are kept in the build folder
// (mods-screens/) to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BrowsingFixture.h"
#include "mods/ModDescriptionWindow.h"
#include "mods/ScreenshotsWindow.h"
#include "platform/render/Display.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "ui/ColorScheme.h"

using modstest::BrowsingTest;
using modstest::CountLog;

namespace {

// The comparisons are strict, so blocks that merely touch do not overlap: with a spanning x 0 to
// 100 and b starting at 100, the test 100 < 100 fails.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class BrowsingScreensTest : public BrowsingTest {
 protected:
  // Every listed block lies on the screen and no two of them overlap.
  static void ExpectLaidOut(const std::string& scene, const std::vector<std::string>& blocks) {
    const platform::Vec2 canvas = platform::Screen::CanvasSize();
    std::vector<platform::Rect> rects;
    for (const auto& block : blocks) {
      const platform::Rect r = platform::Layout::ScreenRect(Find(scene, block));
      // The right and bottom edges get half a unit of slack for rounding; the left and top edges
      // get none.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= canvas.x + 0.5f && r.y + r.height <= canvas.y + 0.5f)
          << scene << "/" << block << " leaves the screen";
      // Each block is compared with those listed before it, which covers each pair once. One
      // rectangle is pushed per block, so rects[i] belongs to blocks[i].
      for (std::size_t i = 0; i < rects.size(); ++i)
        EXPECT_FALSE(Overlap(rects[i], r)) << scene << "/" << block << " overlaps " << blocks[i];
      rects.push_back(r);
    }
  }
};

}  // namespace

TEST_F(BrowsingScreensTest, EachScreenFitsAt16x9AndAt4x3) {
  const auto out = std::filesystem::path(MODSHELF_BINARY_DIR) / "mods-screens";
  std::filesystem::create_directories(out);
  InstallColorScheme(Engine().Scenes(), ColorScheme::Load(std::filesystem::path(MODSHELF_SOURCE_DIR) / "assets", "dark"));
  const struct {
    int width, height;
  } sizes[] = {{1920, 1080}, {1440, 1080}};
  for (const auto& size : sizes) {
    // Gives for example "-1920x1080.png", so the two sizes write separate pictures.
    const std::string suffix = "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
    SCOPED_TRACE(suffix);
    platform::DisplayOptions options;
    options.headless = true;
    options.vsync = false;
    options.width = size.width;
    options.height = size.height;
    // Lives for one pass of the loop, so each size gets a display of its own and the earlier one
    // is gone before the next is built.
    platform::Display display(Engine(), options);

    Open("Mods", SceneLoadMode::Single);
    // A parent and its children go in separate lists, because a title inside the header would
    // count as overlapping it.
    ExpectLaidOut("Mods", {"Canvas/Header", "Canvas/Scroll"});
    ExpectLaidOut("Mods", {"Canvas/Header/Title", "Canvas/Header/SkinsButton"});
    ExpectLaidOut("Mods", {"Canvas/Scroll/Grid/Lumberjack", "Canvas/Scroll/Grid/Farmstead",
                           "Canvas/Scroll/Grid/CosyFurniture", "Canvas/Scroll/Grid/EmberDragons"});
    display.Screenshot(out / ("mods" + suffix));

    Open("Screenshots", SceneLoadMode::Single);
    WindowIn<ScreenshotsWindow>("Screenshots")->InitializeScreenshots(CatalogueRecord("lumberjack", 4));
    ExpectLaidOut("Screenshots",
                  {"Canvas/Header", "Canvas/Slots/Slot1", "Canvas/Slots/Slot2", "Canvas/Slots/Slot3", "Canvas/NextButton"});
    display.Screenshot(out / ("screenshots" + suffix));

    Open("ModInfo", SceneLoadMode::Single);
    // Puts the shared count where the next counted call asks for no interstitial, so that no
    // advert comes between the two pages. It also empties the captured log.
    AlignTracker();
    auto* description = WindowIn<ModDescriptionWindow>("ModInfo");
    description->Initialize(CatalogueRecord("cosy-furniture", 4));
    ExpectLaidOut("ModInfo", {"Canvas/Header", "Canvas/Panel", "Canvas/BackButton", "Canvas/NextButton"});
    ExpectLaidOut("ModInfo", {"Canvas/Panel/Picture", "Canvas/Panel/Description"});
    display.Screenshot(out / ("modinfo-page1" + suffix));
    description->Next();
    // The frame lets the page turn take effect before the picture is taken.
    Engine().RunFrame();
    display.Screenshot(out / ("modinfo-page2" + suffix));
  }
  // The screen size is static and outlives this test, so it is set again for whatever runs next in
  // the program.
  platform::Screen::SetSize(1280, 720);
  EXPECT_EQ(CountLog(""), 0);
}
