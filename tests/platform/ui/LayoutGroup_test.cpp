/*
 * Lays out children with the grid and the vertical list and compares their screen rects with
 * numbers worked out by hand. The shared helper builds a panel with a top-anchored content object;
 * a test adds a layout component to it, sets its fields and reads the rects back, with no frame
 * run in between. The last test loads the same components from scene JSON and also scrolls the
 * loaded view. Canvas y goes up, so rows further down have smaller y values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Layout.h"
#include "platform/ui/VerticalLayout.h"

using namespace platform;
using testsupport::MakeChild;

namespace platform {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of Rect. It
// makes a failed comparison print coordinates in place of raw bytes.
void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace platform

namespace {

class LayoutGroupTest : public testsupport::UiTest {
 protected:
  // A 1000 x 800 panel at (100, 100) with a content object anchored to its top edge,
  // stretched across it, holding `count` children.
  Object& MakeContent(int count) {
    auto& canvas = MakeCanvas("Canvas");
    auto& panel = MakeChild("Panel", canvas, 100, 100, 1000, 800);
    auto& content = Object::Create("Content", UiScene(), &panel);
    // Both anchors are on the top edge and the size adds 0 to the anchored width, so the content
    // is 1000 wide with its top left corner at (100, 900). The pivot at the top keeps that edge in
    // place when a layout changes the height: the content grows downwards.
    content.SetRect({.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0, 1}, .position = {0, 0}, .size = {0, 50}});
    for (int i = 0; i < count; ++i) MakeChild("Child" + std::to_string(i), content, 0, 0, 40, 30 + 10 * i);
    return content;
  }
  // The index counts all children, hidden ones too, so a child keeps its number when another is
  // hidden.
  static Rect RectOf(const Object& content, int child) {
    return Layout::ScreenRect(*content.Children()[static_cast<std::size_t>(child)]);
  }
};

TEST_F(LayoutGroupTest, Grid_PlacesCellsFromTheStartCornerAndFitsTheContent) {
  struct Case {
    const char* name;
    int columns;
    GridCorner corner;
    // The fifth child shows the row step: with two columns it opens the third row, with four the
    // second.
    Rect first, second, fifth;  // children 0, 1 and 4
    Rect content;
  };
  // Cells 200 x 100, spacing 10 x 20, padding left 5 right 15 top 7 bottom 3, 5 children;
  // the panel spans x 100..1100 and its top edge is y 900.
  const Case cases[] = {
      {"two columns from the upper left", 2, GridCorner::UpperLeft, {105, 793, 200, 100}, {315, 793, 200, 100},
       {105, 553, 200, 100}, {100, 550, 430, 350}},
      // The 150 units that a fifth column does not fit in are split between both sides.
      {"as many as fit (4) from the upper left", 0, GridCorner::UpperLeft, {180, 793, 200, 100}, {390, 793, 200, 100},
       {180, 673, 200, 100}, {100, 670, 1000, 230}},
      {"two columns from the upper right", 2, GridCorner::UpperRight, {315, 793, 200, 100}, {105, 793, 200, 100},
       {315, 553, 200, 100}, {100, 550, 430, 350}},
      {"two columns from the lower left", 2, GridCorner::LowerLeft, {105, 553, 200, 100}, {315, 553, 200, 100},
       {105, 793, 200, 100}, {100, 550, 430, 350}},
      {"two columns from the lower right", 2, GridCorner::LowerRight, {315, 553, 200, 100}, {105, 553, 200, 100},
       {315, 793, 200, 100}, {100, 550, 430, 350}},
  };
  // Two columns from the upper left: x = 100 + 5 = 105 and y = 900 - 7 - 100 = 793; the second
  // cell is 200 + 10 further right, and the third row 2 * 120 lower, at 553. The content is 5 +
  // 200 + 10 + 200 + 15 = 430 wide and 7 + 3 * 100 + 2 * 20 + 3 = 350 high. From the right, the
  // first cell is at 100 + 430 - 15 - 200 = 315; from below, at 550 + 3 = 553.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& content = MakeContent(5);
    auto& grid = content.AddComponent<GridLayout>();
    grid.SetCellSize({200, 100});
    grid.SetSpacing({10, 20});
    grid.SetPadding({5, 15, 7, 3});
    // With 0 the count comes from the width: 1000 - 20 leaves 980, where four columns take 830 and
    // five would need 1040. Half of the spare 150 moves the first cell from 105 to 180.
    grid.SetColumns(c.columns);
    grid.SetStartCorner(c.corner);
    EXPECT_EQ(RectOf(content, 0), c.first);
    EXPECT_EQ(RectOf(content, 1), c.second);
    EXPECT_EQ(RectOf(content, 4), c.fifth);
    EXPECT_EQ(Layout::ScreenRect(content), c.content);
    // The content's grandparent is the canvas, so the whole tree of this case goes before the next
    // case builds its own under the same names.
    content.Parent()->Parent()->Destroy();
    Engine().RunFrame();
  }
}

TEST_F(LayoutGroupTest, Grid_ShowingOrHidingAChildLaysOutAgain) {
  Object& content = MakeContent(7);
  auto& grid = content.AddComponent<GridLayout>();
  grid.SetCellSize({100, 100});
  grid.SetColumns(3);
  EXPECT_FLOAT_EQ(Layout::ScreenRect(content).height, 300);  // three rows
  content.Children()[0]->SetActive(false);
  // The others move up one place; the content loses its last row.
  EXPECT_EQ(RectOf(content, 1), (Rect{100, 800, 100, 100}));
  // Child 6 is now the sixth one shown: third column, second row, so x = 100 + 2 * 100 and y = 900
  // - 2 * 100.
  EXPECT_EQ(RectOf(content, 6), (Rect{400 - 100, 700, 100, 100}));
  EXPECT_FLOAT_EQ(Layout::ScreenRect(content).height, 200);
  content.Children()[0]->SetActive(true);
  EXPECT_EQ(RectOf(content, 1), (Rect{200, 800, 100, 100}));
  EXPECT_FLOAT_EQ(Layout::ScreenRect(content).height, 300);
}

TEST_F(LayoutGroupTest, Grid_DegenerateFieldsNeverFoldOrDivideByZero) {
  Object& content = MakeContent(3);
  auto& grid = content.AddComponent<GridLayout>();
  // Sizes and gaps below zero count as zero. That makes the step from column to column 0 as well,
  // so the column count cannot simply be the width divided by the step.
  grid.SetCellSize({-50, 0});           // as a broken file might hold
  grid.SetSpacing({-10, -10});
  // A corner value outside the enum must still give a usable layout.
  grid.SetStartCorner(static_cast<GridCorner>(42));
  EXPECT_GE(grid.ColumnCount(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RectOf(content, i).width, 0) << i;
  grid.SetCellSize({5000, 10});  // wider than the panel: still one column
  EXPECT_EQ(grid.ColumnCount(), 1);
  // Three rows of 10 with no gaps. Had the spacing of -10 been applied, the rows would overlap and
  // the height would be 10.
  EXPECT_FLOAT_EQ(Layout::ScreenRect(content).height, 30);
}

TEST_F(LayoutGroupTest, VerticalList_StacksChildrenAtTheirHeightsAndFollowsHiding) {
  Object& content = MakeContent(3);  // heights 30, 40, 50
  auto& list = content.AddComponent<VerticalLayout>();
  list.SetPadding({10, 20, 5, 5});
  list.SetSpacing(8);
  // The width is 1000 - 10 - 20 = 970 and the first y is 900 - 5 - 30 = 865. Each next child goes
  // down by the spacing and its own height: 865 - 8 - 40 = 817, then 817 - 8 - 50 = 759.
  EXPECT_EQ(RectOf(content, 0), (Rect{110, 865, 970, 30}));
  EXPECT_EQ(RectOf(content, 1), (Rect{110, 817, 970, 40}));
  EXPECT_EQ(RectOf(content, 2), (Rect{110, 759, 970, 50}));
  EXPECT_FLOAT_EQ(Layout::ScreenRect(content).height, 5 + 30 + 8 + 40 + 8 + 50 + 5);
  content.Children()[1]->SetActive(false);
  // The hidden child gives up its height and one spacing: 865 - 8 - 50 = 807.
  EXPECT_EQ(RectOf(content, 2), (Rect{110, 807, 970, 50}));
  EXPECT_FLOAT_EQ(Layout::ScreenRect(content).height, 5 + 30 + 8 + 50 + 5);
  list.SetStretchWidth(false);
  EXPECT_EQ(RectOf(content, 0), (Rect{110, 865, 970, 30}));  // keeps the width it had
}

// Every authored field of the new widgets, as a scene file names them.
TEST_F(LayoutGroupTest, AuthoredFields_LoadFromASceneFile) {
  // The scene refers to components by type name, so the names have to be registered before it is
  // opened.
  RegisterUiComponents();
  WriteScene("Startup", R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "scroll", "name": "Scroll", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [0, 0], "size": [600, 300]},
       "components": [{"type": "ScrollView", "content": {"ref": "list"}, "inertia": false, "decelerationRate": 0.5,
                       "scrollSensitivity": 40}],
       "children": [
         {"id": "list", "name": "List", "rect": {"anchors": [0, 1, 1, 1], "pivot": [0, 1], "size": [0, 0]},
          "components": [{"type": "VerticalLayout", "padding": {"left": 4, "right": 6, "top": 8, "bottom": 2},
                          "spacing": 5, "stretchWidth": true, "fitContent": true}],
          "children": [
            {"id": "a", "name": "A", "rect": {"size": [10, 200]},
             "components": [{"type": "Image", "preserveAspect": true}]},
            {"id": "b", "name": "B", "rect": {"size": [10, 150]},
             "components": [{"type": "Text", "text": "x", "fit": 1, "minFontSize": 18}]}]}]},
      {"id": "grid", "name": "Grid", "components": [{"type": "GridLayout", "cellSize": [50, 40], "spacing": [1, 2],
         "padding": {"left": 1, "right": 1, "top": 1, "bottom": 1}, "columns": 3, "startCorner": 3, "fitContent": false}]}
    ]}]})");
  Engine().OpenStartupScene();
  Object& canvas = *Engine().Scenes().GetSceneByName("Startup").RootObjects()[0];
  Object& scroll = *canvas.FindChild("Scroll");
  Object& list = *scroll.FindChild("List");
  // The list hangs from the top of the 300 high scroll object: 300 - 8 - 200 = 92 for A and 92 - 5
  // - 150 = -63 for B, which therefore starts below the view. Both are 600 - 4 - 6 = 590 wide in
  // place of the 10 in the file.
  EXPECT_EQ(Layout::ScreenRect(*list.FindChild("A")), (Rect{4, 92, 590, 200}));
  EXPECT_EQ(Layout::ScreenRect(*list.FindChild("B")), (Rect{4, -63, 590, 150}));
  EXPECT_FLOAT_EQ(Layout::ScreenRect(list).height, 8 + 200 + 5 + 150 + 2);
  EXPECT_TRUE(list.FindChild("A")->GetComponent<Image>()->PreservesAspect());
  auto* label = list.FindChild("B")->GetComponent<Text>();
  EXPECT_EQ(label->GetFit(), TextFit::Shrink);
  EXPECT_EQ(label->GetMinFontSize(), 18);
  auto* grid = canvas.FindChild("Grid")->GetComponent<GridLayout>();
  EXPECT_EQ(grid->GetCellSize(), (Vec2{50, 40}));
  EXPECT_EQ(grid->GetColumns(), 3);
  EXPECT_EQ(grid->GetStartCorner(), GridCorner::LowerRight);
  EXPECT_FALSE(grid->FitsContent());
  // Without inertia a drag stops at the release; the wheel moves 40 a notch.
  auto* view = scroll.GetComponent<ScrollView>();
  scroll.AddComponent<Image>();
  events_.Scroll({300, 150}, 1);
  EXPECT_FLOAT_EQ(view->GetOffset(), 40);
  events_.Press({300, 100});
  events_.Move({300, 115});
  // A frame after each move gives the drag a speed, so the check for no motion after the release
  // tests the inertia setting and not merely a pointer at rest.
  Engine().RunFrame();
  events_.Move({300, 120});
  Engine().RunFrame();
  events_.Release({300, 120});
  Engine().RunFrame();
  // The wheel's 40 plus the full 20 of the drag, from y 100 to 120, which stays under the limit of
  // 65.
  EXPECT_FLOAT_EQ(view->GetOffset(), 60);  // of at most 365 - 300
  EXPECT_FALSE(view->IsMoving());
}

}  // namespace
