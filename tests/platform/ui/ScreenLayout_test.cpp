/*
 * Turns the screen between landscape and portrait sizes under an open scene and checks what
 * follows: a panel's place, a grid's column count and the scroll offset that keeps an entry in
 * view. The scene is written as JSON and opened through the engine, so reading it is covered too.
 * A turn sets the size, lets ScreenLayout follow and runs a frame before rectangles are read.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "UiFixture.h"
#include "platform/base/Errors.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PortraitRect.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/ScrollView.h"

using namespace platform;

// Rect's printer is LayoutGroup_test's, in the same program.
namespace platform {
// GoogleTest finds this by argument-dependent lookup, so it has to be declared in Rect's own
// namespace.
void PrintTo(const Rect& r, std::ostream* out);
}  // namespace platform

namespace {

// A grid of 20 entries that takes as many columns as fit, in a scroll view 80 units in
// from each side of the canvas, and a panel with a second place for portrait screens.
std::string TurningScene(const std::string& portrait = R"({"position": [0, 300], "size": [900, 500]})") {
  std::ostringstream entries;
  for (int i = 0; i < 20; ++i)
    entries << (i ? "," : "") << R"({"id": "e)" << i << R"(", "name": "E)" << i << R"(", "components": [{"type": "Image"}]})";
  return R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "scroll", "name": "Scroll", "rect": {"anchors": [0, 0, 1, 1], "pivot": [0.5, 1], "position": [0, -100], "size": [-160, -200]},
       "components": [{"type": "ScrollView", "content": {"ref": "grid"}}],
       "children": [
         {"id": "grid", "name": "Grid", "rect": {"anchors": [0, 1, 1, 1], "pivot": [0.5, 1], "size": [0, 0]},
          "components": [{"type": "GridLayout", "cellSize": [400, 300], "spacing": [40, 20],
                          "padding": {"left": 20, "right": 20, "top": 0, "bottom": 0}, "columns": 0}],
          "children": [)" +
         entries.str() + R"(]}]},
      {"id": "panel", "name": "Panel", "rect": {"size": [600, 400]},
       "components": [{"type": "PortraitRect", "portrait": )" +
         portrait + R"(}]}]}]})";
}

class ScreenLayoutTest : public testsupport::UiTest {
 protected:
  ScreenLayoutTest() { RegisterUiComponents(); }
  Object& Open() {
    WriteScene("Startup", TurningScene());
    Engine().OpenStartupScene();
    Engine().RunFrame();
    return *Engine().Scenes().GetSceneByName("Startup").RootObjects()[0];
  }
  // Needs a size other than the current one: the first Follow has to report a change, and the
  // second has to find nothing left to do.
  void Turn(int width, int height) {
    Screen::SetSize(width, height);
    EXPECT_TRUE(ScreenLayout::Follow());
    EXPECT_FALSE(ScreenLayout::Follow()) << "laid out twice for one size";
    Engine().RunFrame();
  }
};

TEST_F(ScreenLayoutTest, Turning_MovesWhatHasAPortraitPlace_RecountsColumns_AndKeepsTheFirstEntryInView) {
  Object& canvas = Open();
  Object& panel = *canvas.FindChild("Panel");
  Object& scroll = *canvas.FindChild("Scroll");
  auto& view = *scroll.GetComponent<ScrollView>();
  auto& grid = *scroll.FindChild("Grid")->GetComponent<GridLayout>();
  Object& e8 = *scroll.FindChild("Grid")->FindChild("E8");
  ASSERT_EQ(grid.ColumnCount(), 4);
  const Rect landscape{660, 340, 600, 400};
  ASSERT_EQ(Layout::ScreenRect(panel), landscape);
  // With four columns E8 starts row 2, 640 units down. The content is 1580 high in a port of 880,
  // so the offset can reach 700 and E8 can sit at the very top, first in view.
  view.ScrollToChild(e8);
  ASSERT_EQ(view.FirstChildInView(), &e8);

  struct Case {
    int width, height;
    int columns;
    Rect panel;
    float firstEntryX;  // the grid centred in what its columns leave over
  };
  // 1024x768 is 1919.9999 units wide: the fourth column must not be lost to rounding.
  for (const Case& c : {Case{720, 1280, 2, {90, 1010, 900, 500}, 80 + 20 + 20}, Case{1280, 720, 4, landscape, 100},
                        Case{1024, 768, 4, {660, 520, 600, 400}, 100}, Case{1080, 2400, 2, {90, 1250, 900, 500}, 120},
                        Case{2400, 1080, 5, {900, 340, 600, 400}, 80 + 20 + 20}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Turn(c.width, c.height);
    // The columns share the canvas width less 160 around the scroll view and 40 of padding. A
    // width of 1080 leaves 880: two columns take 840, and half of the spare 40 puts the first
    // entry at 120. A width of 1920 leaves 1720, exactly four columns.
    EXPECT_EQ(grid.ColumnCount(), c.columns);
    const Rect placed = Layout::ScreenRect(panel);
    // 1024x768's canvas scale rounds off in the last digits.
    EXPECT_NEAR(placed.x, c.panel.x, 1e-2);
    EXPECT_NEAR(placed.y, c.panel.y, 1e-2);
    EXPECT_NEAR(placed.width, c.panel.width, 1e-2);
    EXPECT_NEAR(placed.height, c.panel.height, 1e-2);
    EXPECT_NEAR(Layout::ScreenRect(*scroll.FindChild("Grid")->FindChild("E0")).x, c.firstEntryX, 1e-3);
    // The cases run on one open scene, so the offset carries over from turn to turn; E8 is in row
    // 4 with two columns and in row 1 with five.
    const Rect entry = Layout::ScreenRect(e8);
    const Rect port = Layout::ScreenRect(scroll);
    EXPECT_GE(entry.y, port.y) << "the entry that was in view is wholly in view";
    EXPECT_LE(entry.y + entry.height, port.y + port.height);
  }
}

TEST_F(ScreenLayoutTest, ASceneOpenedOnAPortraitScreen_StartsInItsPortraitPlace) {
  // Set before the scene opens and with no Follow after it, so opening the scene has to apply the
  // portrait place by itself.
  Screen::SetSize(720, 1280);
  Object& canvas = Open();
  EXPECT_EQ(Layout::ScreenRect(*canvas.FindChild("Panel")), (Rect{90, 1010, 900, 500}));
  EXPECT_TRUE(canvas.FindChild("Panel")->GetComponent<PortraitRect>()->IsPortraitApplied());
  EXPECT_EQ(canvas.FindChild("Scroll")->FindChild("Grid")->GetComponent<GridLayout>()->ColumnCount(), 2);
}

TEST_F(ScreenLayoutTest, APortraitPlaceWithAnUnknownMember_FailsTheLoadNamingIt) {
  WriteScene("Startup", TurningScene(R"({"scale": [1, 1, 1]})"));
  // Only SceneFormatError is caught: another exception fails the test, as does a load that
  // succeeds.
  try {
    Engine().OpenStartupScene();
    FAIL() << "loaded";
  } catch (const SceneFormatError& error) {
    const std::string what = error.what();
    EXPECT_NE(what.find("portrait.scale"), std::string::npos) << what;
    EXPECT_NE(what.find("unknown member"), std::string::npos) << what;
  }
}

}  // namespace
