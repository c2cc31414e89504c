/*
 * Checks how rects, scales and screen sizes become canvas coordinates, and which graphics are
 * drawn in what order. The first tests compare placed rects and conversions with numbers worked
 * out by hand. The draw order tests build trees of graphics and compare the collected list by
 * name, or by rect and clip. The last one also checks the kept list: reading it applies pending
 * moves, while a change in the tree's shape makes it collect again, and counters tell the two
 * apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

class LayoutTest : public testsupport::UiTest {};

TEST_F(LayoutTest, ScreenRect_AnchorsPivotPositionAndSize) {
  auto& canvas = MakeCanvas("Canvas");
  auto& panel = Object::Create("Panel", UiScene(), &canvas);
  // The pivot lies at the canvas centre plus the position, (960 + 100, 540 - 50) = (1060, 490).
  // Taking off half the size gives the corner (860, 390).
  panel.SetRect({.anchorMin = {0.5f, 0.5f}, .anchorMax = {0.5f, 0.5f}, .pivot = {0.5f, 0.5f},
                  .position = {100, -50}, .size = {400, 200}});
  auto& stretched = Object::Create("Stretched", UiScene(), &panel);
  // With anchors apart, the size is added to the span between them: the panel's full width 400 and
  // lower half 100 become 380 x 80. Together with the position of (10, 10) that leaves a margin of
  // 10 on each side.
  stretched.SetRect({.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .pivot = {0, 0}, .position = {10, 10},
                      .size = {-20, -20}});
  auto& corner = Object::Create("Corner", UiScene(), &panel);
  // The pivot is its own upper right corner, placed on the panel's at (1260, 590), so the rect
  // starts at (1260 - 50, 590 - 40).
  corner.SetRect({.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {0, 0}, .size = {50, 40}});

  EXPECT_EQ(Layout::ScreenRect(canvas), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(Layout::ScreenRect(panel), (Rect{860, 390, 400, 200}));
  EXPECT_EQ(Layout::ScreenRect(stretched), (Rect{870, 400, 380, 80}));
  EXPECT_EQ(Layout::ScreenRect(corner), (Rect{1210, 550, 50, 40}));
}

TEST_F(LayoutTest, LocalScale_ScalesObjectAndChildrenAroundPivot) {
  auto& canvas = MakeCanvas("Canvas");
  auto& panel = testsupport::MakeChild("Panel", canvas, 100, 100, 200, 100);
  panel.SetPivot({0.5f, 0.5f});
  panel.SetPosition({200, 150});  // centre at (200, 150) with the pivot in the middle
  // Around (200, 150) the 200 x 100 panel becomes 100 x 200, with its corner at (150, 50). The
  // child is placed from that scaled corner and takes the same factors: 100 x 50 becomes 50 x 100.
  panel.SetScale({0.5f, 2, 1});
  auto& child = testsupport::MakeChild("Child", panel, 0, 0, 100, 50);

  EXPECT_EQ(Layout::ScreenRect(panel), (Rect{150, 50, 100, 200}));
  EXPECT_EQ(Layout::ScreenRect(child), (Rect{150, 50, 50, 100}));
}

// Landscape and square screens fit 1920x1080, portrait ones 1080x1920: the short side is
// 1080 units either way, and the long side takes what the aspect gives.
TEST_F(LayoutTest, CanvasScale_KeepsAspectAndFillsTheScreen) {
  struct Case {
    int width, height;
    float scale;
    Vec2 canvas;
  };
  // Each expected scale is the smaller of the two ratios of screen to reference side. For 1024x768
  // these are 1024 / 1920 = 0.533 and 768 / 1080 = 0.711; 0.533 wins, and the height becomes 768 /
  // 0.533 = 1440 units. The last case is one pixel taller than wide, which is enough to select the
  // portrait reference.
  for (const Case& c : {Case{1280, 720, 2.0f / 3.0f, {1920, 1080}}, Case{1920, 1080, 1, {1920, 1080}},
                        Case{2560, 1080, 1, {2560, 1080}}, Case{960, 960, 0.5f, {1920, 1920}},
                        Case{2400, 1080, 1, {2400, 1080}}, Case{1024, 768, 0.5333333f, {1920, 1440}},
                        Case{720, 1280, 2.0f / 3.0f, {1080, 1920}}, Case{1080, 2400, 1, {1080, 2400}},
                        Case{768, 1024, 0.5333333f, {1440, 1920}}, Case{1000, 1001, 1001.0f / 1920, {1000 * 1920.0f / 1001, 1920}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(Screen::CanvasScale(), c.scale);
    EXPECT_FLOAT_EQ(Screen::CanvasSize().x, c.canvas.x);
    EXPECT_FLOAT_EQ(Screen::CanvasSize().y, c.canvas.y);
    Vec2 back = Screen::PixelToCanvas(Screen::CanvasToPixel({300, 200}));
    // Scales such as 2/3 have no exact float value, so the way there and back is compared with a
    // tolerance.
    EXPECT_NEAR(back.x, 300, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
  }
  Screen::SetSize(1280, 720);
  EXPECT_EQ(Screen::PixelToCanvas({0, 720}), (Vec2{0, 0}));  // pixel rows go down, canvas y goes up
}

TEST_F(LayoutTest, DrawOrder_SortOrderThenSceneOrderThenHierarchy) {
  // Made before the canvas it must cover, so creation order alone would give the wrong result.
  auto& high = MakeCanvas("High", 10);
  auto& low = MakeCanvas("Low", 0);
  auto& lowA = testsupport::MakeChild("A", low, 0, 0, 10, 10);
  auto& lowB = testsupport::MakeChild("B", lowA, 0, 0, 10, 10);
  auto& lowC = testsupport::MakeChild("C", low, 0, 0, 10, 10);
  auto& top = testsupport::MakeChild("Top", high, 0, 0, 10, 10);
  Scene& later = Engine().Scenes().CreateScene("Later");
  // Has the same sort order as Low, so the order of the scenes decides between them.
  auto& laterCanvas = MakeCanvas("LaterCanvas", 0, &later);
  auto& laterImage = testsupport::MakeChild("LaterImage", laterCanvas, 0, 0, 10, 10);
  // Made in code in the persistent scene, which loads first: its sort order still wins.
  auto& overlay = MakeCanvas("Overlay", 1000, &Engine().Scenes().PersistentScene());
  auto& cover = testsupport::Fill(Object::Create("Cover", overlay.GetScene(), &overlay));
  for (Object* o : {&lowA, &lowB, &lowC, &top, &laterImage, &cover}) o->AddComponent<Image>();

  std::vector<std::string> names;
  for (const PlacedGraphic& placed : DrawOrder::Collect()) names.push_back(placed.graphic->GetObject().Name());
  // Within a canvas a parent comes before its children and a child's subtree before the next
  // sibling, hence A, B, C.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "LaterImage", "Top", "Cover"}));
}

TEST_F(LayoutTest, DrawOrder_LeavesOutWhatIsNotShown) {
  auto& canvas = MakeCanvas("Canvas");
  auto& shown = testsupport::MakeChild("Shown", canvas, 0, 0, 10, 10);
  auto& inactive = testsupport::MakeChild("Inactive", canvas, 0, 0, 10, 10);
  auto& underInactive = testsupport::MakeChild("UnderInactive", inactive, 0, 0, 10, 10);
  auto& switchedOff = testsupport::MakeChild("SwitchedOff", canvas, 0, 0, 10, 10);
  auto& zeroScale = testsupport::MakeChild("ZeroScale", canvas, 0, 0, 10, 10);
  auto& nested = testsupport::MakeChild("Nested", canvas, 0, 0, 10, 10);
  auto& underNested = testsupport::MakeChild("UnderNested", nested, 0, 0, 10, 10);
  // Each of these gets a graphic, so a missing one is left out for its state and not for having
  // nothing to draw. Nested itself gets none: only what lies under its switched-off canvas is in
  // question.
  for (Object* o : {&shown, &inactive, &underInactive, &switchedOff, &zeroScale, &underNested}) o->AddComponent<Image>();
  inactive.SetActive(false);
  switchedOff.GetComponent<Image>()->SetEnabled(false);
  zeroScale.SetScale({0, 0, 0});
  nested.AddComponent<Canvas>().SetEnabled(false);
  auto& offCanvas = MakeCanvas("Off");
  testsupport::MakeChild("UnderOff", offCanvas, 0, 0, 10, 10).AddComponent<Text>();
  offCanvas.GetComponent<Canvas>()->SetEnabled(false);

  auto placed = DrawOrder::Collect();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].graphic->GetObject().Name(), "Shown");
  EXPECT_TRUE(DrawOrder::IsShown(shown));
  // Asks about single objects and must agree with the collected list, also for objects hidden only
  // by something above them.
  for (Object* o : {&inactive, &underInactive, &switchedOff, &zeroScale, &underNested}) {
    SCOPED_TRACE(o->Name());
    EXPECT_FALSE(DrawOrder::IsShown(*o));
  }
}

// Moving rects places again only what moved, with no new collection: after each move, the
// kept list is the list a fresh walk of the tree gives, including what a move brings into a
// mask's view or takes out of it.
TEST_F(LayoutTest, DrawOrder_MovesMatchAFreshCollection) {
  auto& canvas = MakeCanvas("Canvas");
  auto& viewport = testsupport::MakeChild("Viewport", canvas, 100, 100, 300, 200);
  viewport.AddComponent<RectMask>();
  viewport.AddComponent<Image>();
  auto& content = testsupport::MakeChild("Content", viewport, 0, 0, 300, 900);
  std::vector<Object*> rows;
  for (int i = 0; i < 6; ++i) {
    auto& row = testsupport::MakeChild("Row" + std::to_string(i), content, 0, 150.0f * static_cast<float>(i), 300, 140);
    row.AddComponent<Image>();
    auto& inner = testsupport::MakeChild("Inner", row, 10, 10, 100, 100);
    inner.AddComponent<RectMask>();
    // Reaches 50 units past the mask around it on both axes, so it is clipped by that mask as well
    // as by the viewport.
    testsupport::MakeChild("Icon", inner, 50, 50, 100, 100).AddComponent<Image>();
    testsupport::MakeChild("Label", row, 120, 10, 170, 100).AddComponent<Text>();
    rows.push_back(&row);
  }
  auto& outside = testsupport::MakeChild("Outside", canvas, 600, 100, 50, 50);
  outside.AddComponent<Image>();

  // The clip rect is compared only for clipped entries, as it has no bearing on the others.
  const auto same = [](const std::vector<PlacedGraphic>& a, const std::vector<PlacedGraphic>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].graphic != b[i].graphic || !(a[i].rect == b[i].rect) || a[i].clipped != b[i].clipped ||
          (a[i].clipped && !(a[i].clip == b[i].clip)))
        return false;
    return true;
  };
  // This first read builds the kept list before the counters are noted, so that the build is not
  // counted among the moves.
  const std::size_t first = DrawOrder::Current().size();
  const auto rebuilds = DrawOrder::Rebuilds();
  const auto updates = DrawOrder::Updates();
  const std::vector<std::function<void()>> moves = {
      [&] { content.SetPosition({0, -300}); },                  // scrolled: rows leave, others come in
      [&] { content.SetPosition({0, -620}); },
      [&] { rows[5]->SetPosition({0, -2000}); },                // one row out of the view
      [&] { rows[5]->FindChild("Inner")->SetSize({0, 100}); },  // its mask now hides all below
      [&] { viewport.SetPosition({400, 100}); },                // the mask itself moves
      [&] { rows[0]->SetScale({0, 1, 1}); },
      [&] {
        // Two changes before one read, which the counters expect to be a single update.
        content.SetPosition({0, 0});
        outside.SetSize({10, 10});
      },
  };
  for (std::size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i));
    moves[i]();
    // Must be read once after each move: the read brings the list up to date and raises the update
    // count by one.
    const auto& kept = DrawOrder::Current();
    EXPECT_TRUE(same(kept, DrawOrder::Collect()));
  }
  // Row 0 was left with an x scale of zero, so the list did not just come back to its initial
  // content.
  EXPECT_NE(DrawOrder::Current().size(), first);
  EXPECT_EQ(DrawOrder::Rebuilds(), rebuilds);
  EXPECT_EQ(DrawOrder::Updates(), updates + moves.size());
  rows[1]->SetActive(false);  // the tree's shape changed: collected again
  EXPECT_TRUE(same(DrawOrder::Current(), DrawOrder::Collect()));
  // Only the kept list's own collection counts: the fresh ones made for comparison in the loop
  // left this number alone.
  EXPECT_EQ(DrawOrder::Rebuilds(), rebuilds + 1);
}

}  // namespace
