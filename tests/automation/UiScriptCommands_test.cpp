/*
 * Drives a scroll view over 200 prefab entries with taps, drags, wheel turns and visibility
 * checks. The fixture's constructor writes the prefab and the scene, opens them on a display and
 * adds the commands, so a test body starts with a scene ready for its first script. Scripts act
 * through the driver, while the tests read the resulting offset straight from the ScrollView.
 * Clicks are seen through the log line that an entry's ClickLog writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "ScriptedUiFixture.h"
#include "automation/ScriptDriver.h"
#include "automation/UiScriptCommands.h"
#include "platform/base/Log.h"
#include "platform/render/Display.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"

using namespace platform;

namespace {

// A catalogue entry written once as a prefab: a tinted button that logs its clicks, with a
// label that ends in an ellipsis when too long. The click target resolves within each
// instance.
constexpr const char* kEntryPrefab = R"({"objects": [
  {"id": "entry", "name": "Entry",
   "components": [{"type": "Image", "color": [0.5, 0.35, 0.5, 1]},
                  {"type": "Button", "onClick": [{"target": {"ref": "entry", "component": "ClickLog"}, "method": "Log"}]},
                  {"type": "ClickLog"}],
   "children": [{"id": "label", "name": "Label", "rect": {"anchors": [0, 0, 1, 1], "size": [-20, -10]},
                 "components": [{"type": "Text", "text": "", "fontSize": 36, "fit": 2, "wrap": false}]}]}]})";

// A catalogue-like scene written as a file: a scroll view over a grid of 200 instances of
// that prefab, each giving only its name, its tint and its label.
std::string GridScene() {
  std::ostringstream entries;
  // Entries 3, 10, 17 and so on get the long label that has to be shortened. Red steps from 0.2 to
  // 0.8 over five entries and blue from 0.8 to 0.3 over three, so entry 7 has red 0.5 and blue
  // 0.55, and a tint returns after 15 entries.
  for (int i = 0; i < 200; ++i) {
    const std::string name = i % 7 == 3 ? "Holzfällerwerkzeugerweiterung " + std::to_string(i) : "Entry " + std::to_string(i);
    entries << (i ? ",\n" : "") << R"({"id": "e)" << i << R"(", "name": "Entry)" << i << R"(", "prefab": "Entry",
      "overrides": {"entry": {"Image": {"color": [)" << 0.2 + 0.6 * (i % 5) / 4.0 << ", 0.35, " << 0.8 - 0.5 * (i % 3) / 2.0
            << R"(, 1]}}, "label": {"Text": {"text": ")" << name << R"("}}}})";
  }
  // The viewport is 1000 wide, and five cells of 180 with four gaps of 20 and the padding of 20
  // fill it exactly. A row takes 110 + 15 = 125, so Entry20 in the fifth row starts at 10 + 4 *
  // 125 = 510, just inside the height of 520, and Entry25 at 635 is outside. Changing a size here
  // moves the entries the scripts expect to see.
  return R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "frame", "name": "Frame", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [190, 90], "size": [1020, 540]},
     "components": [{"type": "Image", "color": [0.9, 0.9, 0.9, 1], "raycastTarget": false}]},
    {"id": "scroll", "name": "Scroll", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [200, 100], "size": [1000, 520]},
     "components": [{"type": "Image", "color": [0.1, 0.1, 0.15, 1]},
                    {"type": "ScrollView", "content": {"ref": "grid"}, "viewport": {"ref": "viewport"}, "decelerationRate": 0.1}],
     "children": [
       {"id": "viewport", "name": "Viewport", "rect": {"anchors": [0, 0, 1, 1], "size": [0, 0]}, "components": [{"type": "RectMask"}],
        "children": [
          {"id": "grid", "name": "Content", "rect": {"anchors": [0, 1, 1, 1], "pivot": [0, 1], "size": [0, 0]},
           "components": [{"type": "GridLayout", "cellSize": [180, 110], "spacing": [20, 15],
                           "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10}, "columns": 0, "startCorner": 0}],
           "children": [)" +
         entries.str() + R"(]}]}]}]}]})";
}

class UiScriptCommandsTest : public testsupport::ScriptedUiTest {
 protected:
  UiScriptCommandsTest() {
    // The scene names this prefab, so both files are written before OpenOnDisplay loads the scene.
    Assets().Write("prefabs/Entry.prefab.json", kEntryPrefab);
    WriteScene("Startup", GridScene());
    OpenOnDisplay();
    AddUiScriptCommands(driver_);
  }
  int Run(const std::string& script) { return ScriptedUiTest::Run(script, "grid.script"); }
  ScrollView& View() { return OfStartupChild<ScrollView>("Scroll"); }
};

// Ends in a slash so that an entry's name can be appended directly.
constexpr const char* kGrid = "Startup/Canvas/Scroll/Viewport/Content/";

TEST_F(UiScriptCommandsTest, DragScrollsFlingStopsAndOnlyAStillTapClicks) {
  const std::string g = kGrid;
  // The click on Entry6 is already in the log when the drag ends, so the check for no click must
  // not count that older line. The wait gives the fling time to run out before the offset is read.
  EXPECT_EQ(Run("frames 2\n"
                "expect-visible " + g + "Entry0\n"
                "expect-visible " + g + "Entry20   # its top shows above the viewport's bottom edge\n"
                "expect-hidden " + g + "Entry25\n"
                "tap " + g + "Entry6\n"
                "expect-log \"clicked Entry6\"\n"
                "drag " + g + "Entry7 0 -300   # a finger up over a button: a scroll, no click\n"
                "expect-no-log \"clicked\"\n"
                "wait 6\n"
                "expect-hidden " + g + "Entry0\n"
                "screenshot after-fling.png\n"),
            ScriptDriver::kPassed)
      << Errors();
  EXPECT_FALSE(View().IsMoving());
  // The finger covered 300, so a larger offset shows that the content went on moving after the
  // release.
  EXPECT_GT(View().GetOffset(), 300);
  EXPECT_LE(View().GetOffset(), View().MaxOffset());
  // Where the fling stopped, the first wholly visible entry takes a tap.
  Object& content = *View().Content();
  std::string shown;
  // An entry counts as wholly visible when clipping leaves its screen rectangle unchanged. A
  // partly cut one is passed over.
  for (const auto& entry : content.Children())
    if (DrawOrder::VisibleRect(*entry) == Layout::ScreenRect(*entry)) {
      shown = entry->Name();
      break;
    }
  // Without an entry name the tap below would aim at the bare grid path.
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown, "Entry0");
  EXPECT_EQ(Run("tap " + g + shown + "\nexpect-log \"clicked " + shown + "\"\n"), ScriptDriver::kPassed) << Errors();
}

TEST_F(UiScriptCommandsTest, ScrollTurnsTheWheelAndStopsAtTheEnds) {
  const std::string g = kGrid;
  // One step down followed by four up would overshoot the start, yet Entry0 must be back in view.
  // The 1000 steps likewise overshoot the end, where Entry199 is the last entry. The object named
  // in the command must itself be in view at that moment, hence Entry12 near the top.
  EXPECT_EQ(Run("scroll " + g + "Entry0 1\n"
                "screenshot half-scrolled.png\n"
                "scroll " + g + "Entry12 -4\n"
                "expect-visible " + g + "Entry0\n"
                "scroll " + g + "Entry12 1000\n"
                "expect-visible " + g + "Entry199\n"
                "expect-hidden " + g + "Entry0\n"
                "screenshot bottom.png\n"),
            ScriptDriver::kPassed)
      << Errors();
  EXPECT_FLOAT_EQ(View().GetOffset(), View().MaxOffset());
}

TEST_F(UiScriptCommandsTest, ExpectVisibleSaysWhichViewportCutsTheObjectAway) {
  // Entry150 is in row 31, which starts at 10 + 30 * 125 = 3760, far below the 520 the viewport
  // shows.
  EXPECT_EQ(Run(std::string("expect-visible ") + kGrid + "Entry150\n"), ScriptDriver::kFailed);
  EXPECT_NE(Errors().find("is not visible: it lies at"), std::string::npos) << Errors();
  EXPECT_NE(Errors().find("wholly outside the viewport \"Startup/Canvas/Scroll/Viewport\""), std::string::npos) << Errors();
  // Emptied because the first run's message also contains the words looked for next.
  errors_.str("");
  EXPECT_EQ(Run(std::string("drag ") + kGrid + "Entry150 0 -100\n"), ScriptDriver::kFailed);
  EXPECT_NE(Errors().find("is not visible"), std::string::npos) << Errors();
}

TEST_F(UiScriptCommandsTest, BadArgumentsStopTheScriptBeforeItRuns) {
  // Four faulty lines in one script: loading has to go on after the first fault and report each
  // with its own line number.
  EXPECT_EQ(Run("drag Startup/Canvas 10\n"
                "drag Startup/Canvas 10 far\n"
                "scroll Canvas 1\n"
                "expect-visible\n"),
            ScriptDriver::kBadScript);
  for (const char* expected : {"grid.script:1: drag takes 3 arguments, found 2", "grid.script:2: drag needs a number, found \"far\"",
                               "grid.script:3: scroll an object path is Scene/Object", "grid.script:4: expect-visible takes 1 argument"})
    EXPECT_NE(Errors().find(expected), std::string::npos) << expected << "\n" << Errors();
}

}  // namespace
