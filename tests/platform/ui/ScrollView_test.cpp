#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/base/Log.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

using namespace platform;
using testsupport::MakeChild;

namespace {

// A scroll view of 1000 x 520 at (200, 100) over a 5-column grid of 200 buttons, cells
// 180 x 110 with 15 between rows and 10 of padding: 40 rows, 5005 units of content, of
// which four rows (20 entries) and the top of a fifth show at a time.
class ScrollViewTest : public testsupport::UiTest {
 protected:
  static constexpr float kContentHeight = 10 + 40 * 110 + 39 * 15 + 10;
  static constexpr float kMaxOffset = kContentHeight - 520;

  ScrollViewTest() : clicks_(200, 0) {
    auto& canvas = MakeCanvas("Canvas");
    scroll_ = &MakeChild("Scroll", canvas, 200, 100, 1000, 520);
    scroll_->AddComponent<Image>().SetColor({0, 0, 0, 0});  // catches drags between the cells
    viewport_ = &Object::Create("Viewport", UiScene(), scroll_);
    testsupport::Fill(*viewport_);
    content_ = &Object::Create("Content", UiScene(), viewport_);
    content_->SetRect({.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0, 1}, .position = {0, 0}, .size = {0, 0}});
    for (int i = 0; i < 200; ++i) entries_.push_back(&MakeButton("Entry" + std::to_string(i), *content_, 0, 0, 10, 10, &clicks_[static_cast<std::size_t>(i)]));
    auto& grid = content_->AddComponent<GridLayout>();
    grid.SetCellSize({180, 110});
    grid.SetSpacing({20, 15});
    grid.SetPadding({10, 10, 10, 10});
    grid.SetColumns(5);
    view_ = &scroll_->AddComponent<ScrollView>();
    view_->SetViewport(viewport_);
    view_->SetContent(content_);
    Engine().RunFrame();
  }

  Vec2 CentreOf(int entry) const { return Layout::ScreenRect(entries_[static_cast<std::size_t>(entry)]->GetObject()).Center(); }
  // A finger's drag: down at `from`, `steps` moves of `delta` / steps, one a frame, then up.
  void Drag(Vec2 from, Vec2 delta, int steps = 8) {
    events_.QueuePress(from);
    Engine().RunFrame();
    for (int i = 1; i <= steps; ++i) {
      events_.QueueMove({from.x + delta.x * static_cast<float>(i) / static_cast<float>(steps),
                         from.y + delta.y * static_cast<float>(i) / static_cast<float>(steps)});
      Engine().RunFrame();
    }
    events_.QueueRelease({from.x + delta.x, from.y + delta.y});
    Engine().RunFrame();
  }
  // The content's top and bottom edges against the viewport's (both 0 at the ends).
  float TopGap() const { return Layout::ScreenRect(*viewport_).y + 520 - (Layout::ScreenRect(*content_).y + Layout::ScreenRect(*content_).height); }
  float BottomGap() const { return Layout::ScreenRect(*content_).y - Layout::ScreenRect(*viewport_).y; }
  int TotalClicks() const {
    int total = 0;
    for (int c : clicks_) total += c;
    return total;
  }

  std::vector<int> clicks_;
  std::vector<Button*> entries_;
  Object* scroll_ = nullptr;
  Object* viewport_ = nullptr;
  Object* content_ = nullptr;
  ScrollView* view_ = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheTopWithOnlyTheVisibleEntriesDrawn) {
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
  EXPECT_FLOAT_EQ(view_->MaxOffset(), kMaxOffset);
  EXPECT_FLOAT_EQ(TopGap(), 0);
  auto graphics = DrawOrder::Collect();
  int drawnEntries = 0;
  for (const auto& placed : graphics)
    if (placed.graphic->GetObject().Name().starts_with("Entry")) {
      ++drawnEntries;
      EXPECT_TRUE(placed.clipped);
    }
  // Four whole rows and the top of the fifth.
  EXPECT_EQ(drawnEntries, 25);
  EXPECT_TRUE(DrawOrder::IsShown(entries_[0]->GetObject()));
  EXPECT_FALSE(DrawOrder::IsShown(entries_[100]->GetObject()));
  EXPECT_EQ(DrawOrder::ClippedAwayBy(entries_[100]->GetObject()), viewport_);
}

TEST_F(ScrollViewTest, TapWithoutMovementClicksAndADragDoesNot) {
  struct Case {
    const char* name;
    Vec2 move;
    bool clicks;
  };
  for (const Case& c : {Case{"still", {0, 0}, true}, Case{"a tremble of 6 units", {4, 4}, true},
                        Case{"a drag of 12 units", {0, 12}, false}, Case{"a sideways drag of 40 units", {40, 0}, false},
                        Case{"a long drag", {0, 300}, false}}) {
    SCOPED_TRACE(c.name);
    view_->SetOffset(0);
    const int before = clicks_[7];
    Drag(CentreOf(7), c.move);
    EXPECT_EQ(clicks_[7] - before, c.clicks ? 1 : 0);
    EXPECT_EQ(TotalClicks() - before, c.clicks ? 1 : 0);
  }
}

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFingerThenFlingsAndSlowsToAStop) {
  Engine().RunFrames(2);
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 0u);  // at rest, nothing of the grid is visited
  Drag(CentreOf(7), {0, 300});
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 1u);  // flinging: the scroll view
  // The content followed the finger, and went on a little in the release frame.
  const float released = view_->GetOffset();
  EXPECT_GE(released, 300);
  EXPECT_LT(released, 400);
  EXPECT_GT(view_->Velocity(), 1000);
  float previousOffset = released;
  float previousSpeed = view_->Velocity();
  int frames = 0;
  while (view_->IsMoving() && frames < 600) {
    Engine().RunFrame();
    ++frames;
    EXPECT_GE(view_->GetOffset(), previousOffset);
    EXPECT_LE(view_->Velocity(), previousSpeed);
    previousOffset = view_->GetOffset();
    previousSpeed = view_->Velocity();
  }
  EXPECT_LT(frames, 600) << "the fling never stopped";
  EXPECT_GT(view_->GetOffset(), released + 500);
  EXPECT_LE(view_->GetOffset(), kMaxOffset);
  const float rest = view_->GetOffset();
  Engine().RunFrames(10);
  EXPECT_FLOAT_EQ(view_->GetOffset(), rest);
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 0u);
  EXPECT_EQ(Engine().NextFrameDue(), Clock::kNothingDue);
}

TEST_F(ScrollViewTest, ClampsAtBothEndsWithoutAGap) {
  Drag(CentreOf(0), {0, -400});  // pulling down at the top
  Engine().RunFrames(120);
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
  EXPECT_FLOAT_EQ(TopGap(), 0);
  for (int i = 0; i < 6; ++i) {  // flinging hard towards the end
    Drag({700, 150}, {0, 380}, 3);
  }
  Engine().RunFrames(600);
  EXPECT_FLOAT_EQ(view_->GetOffset(), kMaxOffset);
  EXPECT_NEAR(BottomGap(), 0, 1e-2);
  EXPECT_FALSE(view_->IsMoving());
  view_->SetOffset(-50);
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
  view_->SetOffset(NAN);
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
}

TEST_F(ScrollViewTest, PressStopsAFling) {
  Drag(CentreOf(7), {0, 300});
  ASSERT_TRUE(view_->IsMoving());
  events_.QueuePress({700, 300});
  Engine().RunFrame();
  EXPECT_FALSE(view_->IsMoving());
  const float held = view_->GetOffset();
  Engine().RunFrames(5);
  EXPECT_FLOAT_EQ(view_->GetOffset(), held);
}

TEST_F(ScrollViewTest, WheelScrollsByNotchesWithinTheRange) {
  events_.Scroll({700, 300}, 2);
  EXPECT_FLOAT_EQ(view_->GetOffset(), 200);
  events_.Scroll({700, 300}, -5);
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
  events_.Scroll({700, 300}, 1000);
  EXPECT_FLOAT_EQ(view_->GetOffset(), kMaxOffset);
  events_.Scroll({100, 900}, -3);  // outside the scroll view: nothing moves
  EXPECT_FLOAT_EQ(view_->GetOffset(), kMaxOffset);
}

TEST_F(ScrollViewTest, EntriesOutsideTheViewportTakeNoClicks) {
  // Row 6 (entries 25..29) lies just below the viewport's bottom edge at y 100.
  const Vec2 below = CentreOf(25);
  ASSERT_LT(below.y, 100);
  Tap(below);
  EXPECT_EQ(TotalClicks(), 0);
  // Entry 20 straddles the bottom edge: its visible part clicks, its hidden part does not.
  const Rect straddling = Layout::ScreenRect(entries_[20]->GetObject());
  ASSERT_LT(straddling.y, 100);
  ASSERT_GT(straddling.y + straddling.height, 100);
  Tap({straddling.Center().x, 95});
  EXPECT_EQ(clicks_[20], 0);
  Tap({straddling.Center().x, 105});
  EXPECT_EQ(clicks_[20], 1);
  // Scrolled into view, entry 25 clicks at its new place.
  view_->SetOffset(250);
  Tap(CentreOf(25));
  EXPECT_EQ(clicks_[25], 1);
}

TEST_F(ScrollViewTest, ShortContentStaysAtTheTopAndGrowingContentStaysInRange) {
  for (int i = 10; i < 200; ++i) entries_[static_cast<std::size_t>(i)]->GetObject().SetActive(false);
  Engine().RunFrame();
  EXPECT_FLOAT_EQ(view_->MaxOffset(), 0);
  Drag(CentreOf(3), {0, 200});
  Engine().RunFrames(60);
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
  EXPECT_FLOAT_EQ(TopGap(), 0);
  for (int i = 10; i < 200; ++i) entries_[static_cast<std::size_t>(i)]->GetObject().SetActive(true);
  view_->SetOffset(kMaxOffset);
  for (int i = 100; i < 200; ++i) entries_[static_cast<std::size_t>(i)]->GetObject().SetActive(false);
  Engine().RunFrame();  // the content shrank under the offset: the bottom edge meets the viewport's
  EXPECT_NEAR(BottomGap(), 0, 1e-2);
}

TEST_F(ScrollViewTest, ASliderInsideKeepsItsPressAndNothingScrolls) {
  auto& slider = entries_[1]->GetObject().AddComponent<Slider>();
  const Rect rect = Layout::ScreenRect(entries_[1]->GetObject());
  Drag({rect.x + 10, rect.Center().y}, {rect.width - 20, 200});
  EXPECT_GT(slider.GetValue(), 0.8f);
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
  EXPECT_FALSE(view_->IsMoving());
}

TEST_F(ScrollViewTest, ContentOutsideTheViewportIsAnErrorNotACrash) {
  auto& stray = MakeChild("Stray", *scroll_, 0, 0, 10, 10);
  view_->SetContent(&stray);
  Engine().RunFrames(3);
  EXPECT_TRUE(log::Contains("does not scroll: its content \"Ui/Canvas/Scroll/Stray\" is not a child of its viewport"));
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
  Drag({700, 300}, {0, 200});
  view_->SetContent(nullptr);
  Engine().RunFrame();
  EXPECT_TRUE(log::Contains("it has no content"));
}

}  // namespace

namespace {

// A scroll view at rest, the pointer resting over an entry: frames neither collect nor
// update the draw list (nothing is hit-tested again) until the content moves.
TEST_F(ScrollViewTest, AtRestFramesCollectNoDrawList) {
  Drag(CentreOf(7), {0, 300});
  view_->SetOffset(500);  // ends the fling
  events_.QueueMove(CentreOf(12));
  Engine().RunFrames(2);
  const auto rebuilds = DrawOrder::Rebuilds();
  const auto updates = DrawOrder::Updates();
  Engine().RunFrames(30);
  EXPECT_EQ(DrawOrder::Rebuilds(), rebuilds);
  EXPECT_EQ(DrawOrder::Updates(), updates);
  view_->SetOffset(100);
  Engine().RunFrames(3);
  // The content moved: placed again, not collected.
  EXPECT_EQ(DrawOrder::Rebuilds(), rebuilds);
  EXPECT_EQ(DrawOrder::Updates(), updates + 1);
}

}  // namespace

TEST_F(ScrollViewTest, ScrollIntoView_MovesOnlyAsFarAsItTakes) {
  const Rect view = Layout::ScreenRect(*viewport_);
  auto inside = [&](int entry) {
    const Rect r = Layout::ScreenRect(entries_[static_cast<std::size_t>(entry)]->GetObject());
    return r.y >= view.y - 0.01f && r.y + r.height <= view.y + view.height + 0.01f;
  };
  ASSERT_FALSE(inside(60));
  view_->ScrollIntoView(entries_[60]->GetObject());
  EXPECT_TRUE(inside(60));
  // At the viewport's bottom edge: the least move that shows it.
  EXPECT_NEAR(Layout::ScreenRect(entries_[60]->GetObject()).y, view.y, 0.01f);
  const float offset = view_->GetOffset();
  view_->ScrollIntoView(entries_[61]->GetObject());  // the same row: nothing moves
  EXPECT_EQ(view_->GetOffset(), offset);
  view_->ScrollIntoView(entries_[0]->GetObject());  // back up to the top row
  EXPECT_TRUE(inside(0));
  EXPECT_EQ(ScrollView::Around(entries_[3]->GetObject()), view_);
  EXPECT_EQ(ScrollView::Around(*scroll_->Parent()), nullptr);
}
