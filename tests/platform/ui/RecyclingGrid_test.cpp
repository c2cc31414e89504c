/*
 * Checks that a grid over 10,000 items gets by with 40 entry objects, binding the rows near the
 * viewport and reusing entries as it scrolls. The fixture builds the scroll view, pool and grid,
 * and a recording binder notes which item an entry was given. Tests change the offset, the items
 * or the focus, then compare grid, binder and screen rectangles. A position is an index into the
 * grid's current list; an item is the number stored there.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecyclingGrid.h"
#include "platform/ui/ScrollView.h"

using namespace platform;
using testsupport::MakeChild;

namespace {

// Binds an entry by naming it after its item; refuses the items in `refused`.
class NamingBinder : public Component, public IGridBinder {
 public:
  bool BindEntry(Object& entry, std::size_t item) override {
    ++binds;
    if (refused.contains(item)) return false;
    shown[&entry] = item;
    return true;
  }
  void ReleaseEntry(Object& entry) override { shown.erase(&entry); }
  std::string EntryName(std::size_t item) const override { return "Item" + std::to_string(item); }

  std::set<std::size_t> refused;
  std::map<const Object*, std::size_t> shown;
  int binds = 0;
};

// A viewport of 1000 x 520 over a 5-column grid of 10,000 items, cells 180 x 110 with 15
// between rows and 10 of padding (rows every 125 units), with a pool of 40 entries: four
// rows and a bit show at once, one more row above and below is bound.
class RecyclingGridTest : public testsupport::UiTest {
 protected:
  static constexpr std::size_t kItems = 10000;
  // Ten units of padding at each end, 2000 rows (10,000 / 5) and the 1999 gaps between them:
  // 250,005.
  static constexpr float kContentHeight = 10 + 2000 * 110 + 1999 * 15 + 10;

  RecyclingGridTest() {
    auto& canvas = MakeCanvas("Canvas");
    auto& scroll = MakeChild("Scroll", canvas, 200, 100, 1000, 520);
    content_ = &Object::Create("Grid", UiScene(), &scroll);
    content_->SetRect({.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0, 1}, .position = {0, 0}, .size = {0, 0}});
    // The pool starts hidden under "Pool" names; ExpectShown relies on that prefix to see that a
    // hidden entry has dropped its item's name.
    for (int i = 0; i < 40; ++i) {
      auto& entry = MakeChild("Pool" + std::to_string(i), *content_, 0, 0, 10, 10);
      entry.AddComponent<Image>();
      entry.AddComponent<Button>();
      entry.SetActive(false);
    }
    view_ = &scroll.AddComponent<ScrollView>();
    view_->SetContent(content_);
    auto& layout = content_->AddComponent<GridLayout>();
    layout.SetCellSize({180, 110});
    layout.SetSpacing({20, 15});
    layout.SetPadding({10, 10, 10, 10});
    layout.SetColumns(5);
    grid_ = &content_->AddComponent<RecyclingGrid>();
    // The binder is not handed to the grid: it sits beside it on the same object, and is there
    // before the items are set.
    binder_ = &content_->AddComponent<NamingBinder>();
    grid_->SetItems(All(kItems));
    Engine().RunFrame();
  }

  static std::vector<std::size_t> All(std::size_t count) {
    std::vector<std::size_t> items(count);
    std::iota(items.begin(), items.end(), std::size_t{0});
    return items;
  }
  void ScrollTo(float offset) {
    view_->SetOffset(offset);
    Engine().RunFrames(2);
  }
  // Every active entry shows the item the grid says, sits in that item's cell and is named
  // after it; the bound positions are exactly `first` to `end`; hidden ones keep no item.
  void ExpectShown(std::size_t first, std::size_t end) {
    std::set<std::size_t> positions;
    const Rect top = Layout::ScreenRect(*content_);
    for (const auto& child : content_->Children()) {
      const std::size_t position = grid_->PositionOf(*child);
      if (!child->ActiveSelf()) {
        EXPECT_EQ(position, RecyclingGrid::npos) << child->Name();
        EXPECT_EQ(child->Name().rfind("Pool", 0), 0u) << "a hidden entry keeps no item's name";
        continue;
      }
      ASSERT_NE(position, RecyclingGrid::npos) << child->Name();
      EXPECT_TRUE(positions.insert(position).second) << "two entries for position " << position;
      const std::size_t item = grid_->Items()[position];
      EXPECT_EQ(binder_->shown[child.get()], item);
      EXPECT_EQ(child->Name(), "Item" + std::to_string(item));
      const Rect rect = Layout::ScreenRect(*child);
      // Columns repeat every 200 units (180 + 20) and rows every 125 (110 + 15). Position 7 is
      // column 2 of row 1, so 410 from the left and 135 from the top; y grows upward, hence the
      // top edges are compared.
      EXPECT_FLOAT_EQ(rect.x - top.x, 10 + static_cast<float>(position % 5) * 200) << child->Name();
      EXPECT_FLOAT_EQ(top.y + top.height - (rect.y + rect.height), 10 + static_cast<float>(position / 5) * 125)
          << child->Name();
    }
    ASSERT_FALSE(positions.empty());
    // The set is sorted and holds no position twice, so its first, last and size together prove
    // that none between is missing.
    EXPECT_EQ(*positions.begin(), first);
    EXPECT_EQ(*positions.rbegin() + 1, end);
    EXPECT_EQ(positions.size(), end - first);
  }

  Object* content_ = nullptr;
  ScrollView* view_ = nullptr;
  RecyclingGrid* grid_ = nullptr;
  NamingBinder* binder_ = nullptr;
};

TEST_F(RecyclingGridTest, BindsOnlyTheRowsInViewAndScrollsAsOverTheWholeList) {
  EXPECT_FLOAT_EQ(Layout::ScreenRect(*content_).height, kContentHeight) << "the scroll range is the whole list's";
  EXPECT_FLOAT_EQ(view_->MaxOffset(), kContentHeight - 520);
  // Rows 0 to 4 show (the fifth in part), and one below as the margin.
  ExpectShown(0, 30);

  struct Case {
    const char* name;
    float offset;
    std::size_t first, end;
  };
  // At 125,000 the top edge lies in the gap under row 999, which ends at 124,995. The expected
  // range still counts that row as in view and adds 998 as the margin; below, row 1004 shows in
  // part and 1005 is the margin. That makes eight rows, the whole pool of 40.
  const Case cases[] = {
      {"one row down", 125, 0, 35},
      {"the middle", 125 * 1000, 4990, 5030},
      {"the end", kContentHeight - 520, 9970, 10000},
      {"back to the top", 0, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollTo(c.offset);
    ExpectShown(c.first, c.end);
  }
}

TEST_F(RecyclingGridTest, ARowScrolledInRebindsOnlyTheEntriesThatLeft) {
  ScrollTo(125 * 10);
  const int before = binder_->binds;
  std::map<std::size_t, const Object*> entries;
  // Rows 8 to 15 (positions 40 to 79) are bound here and use up the pool; one row on it is 9 to
  // 16. Positions 80 to 84 therefore need the entries of 40 to 44, while 55 to 74 lie in both
  // ranges.
  for (std::size_t position = 50; position < 75; ++position) entries[position] = grid_->EntryAt(position);
  ScrollTo(125 * 11);
  EXPECT_EQ(binder_->binds - before, 5) << "one row out, one row in";
  for (std::size_t position = 55; position < 75; ++position)
    EXPECT_EQ(grid_->EntryAt(position), entries[position]) << "position " << position << " kept its entry";
}

TEST_F(RecyclingGridTest, NewItemsStartAtTheTopAndAnItemThatCannotBindIsLeftOut) {
  ScrollTo(125 * 500);
  binder_->refused = {7003};
  grid_->SetItems({7000, 7001, 7002, 7003, 7004, 7005, 7006});
  Engine().RunFrame();
  EXPECT_FLOAT_EQ(view_->GetOffset(), 0);
  // Leaving out 7003 closes the gap, so position 3 now means item 7004; six items still take two
  // rows, 255 units high.
  EXPECT_EQ(grid_->Items(), (std::vector<std::size_t>{7000, 7001, 7002, 7004, 7005, 7006}));
  ExpectShown(0, 6);
  EXPECT_FLOAT_EQ(Layout::ScreenRect(*content_).height, 10 + 2 * 110 + 15 + 10);

  grid_->SetItems({});
  Engine().RunFrame();
  for (const auto& child : content_->Children()) EXPECT_FALSE(child->ActiveSelf()) << child->Name();
  EXPECT_TRUE(binder_->shown.empty());
}

TEST_F(RecyclingGridTest, ShowPositionScrollsTheItemIntoViewAndFindsItByName) {
  const std::size_t position = grid_->FindByName("Item7777");
  ASSERT_EQ(position, 7777u);
  EXPECT_EQ(grid_->FindByName("Item10000"), RecyclingGrid::npos);
  // No frame runs between this call and the checks, so the scroll and the binding have to be
  // complete when it returns.
  Object* entry = grid_->ShowPosition(position);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Name(), "Item7777");
  const Rect shown = Layout::ScreenRect(*entry);
  const Rect view = Layout::ScreenRect(view_->Viewport());
  EXPECT_GE(shown.y, view.y - 0.01f);
  EXPECT_LE(shown.y + shown.height, view.y + view.height + 0.01f);
  EXPECT_EQ(grid_->ShowPosition(kItems), nullptr);
}

TEST_F(RecyclingGridTest, TabGoesItemByItemThroughTheWholeListAndTheFocusStaysWithItsItem) {
  auto& focus = KeyboardFocus::Of(Engine());
  // The whole list of keys goes in before a frame runs, so a step cannot wait for one to bind its
  // next item: four ShiftTabs from item 3 pass 2, 1 and 0 and land on 9999, which had no entry.
  auto keys = [&](std::initializer_list<Key> list) {
    for (Key key : list) focus.Handle(key, events_);
    Engine().RunFrames(2);
  };
  auto focusedItem = [&]() -> std::size_t {
    Object* focused = focus.Focused();
    return focused ? grid_->Items()[grid_->PositionOf(*focused)] : RecyclingGrid::npos;
  };
  keys({Key::Tab});
  EXPECT_EQ(focusedItem(), 0u);
  keys({Key::Tab, Key::Tab, Key::Tab});
  EXPECT_EQ(focusedItem(), 3u);
  keys({Key::ShiftTab, Key::ShiftTab, Key::ShiftTab, Key::ShiftTab});
  EXPECT_EQ(focusedItem(), kItems - 1) << "round to the last item, far past the entries there were";
  keys({Key::ShiftTab});
  EXPECT_EQ(focusedItem(), kItems - 2);
  keys({Key::Tab, Key::Tab});
  EXPECT_EQ(focusedItem(), 0u) << "round to the first";

  // A row scrolled in keeps the focus on item 0; once its entry shows another item, it goes.
  keys({Key::Tab, Key::Tab});
  Object* entry = focus.Focused();
  // The two Tabs from item 0 reached item 2. At 125 its row is above the view but still bound as
  // the margin; at 12,500 rows 98 to 105 are bound, and no entry shows item 2.
  ScrollTo(125);
  EXPECT_EQ(focus.Focused(), entry);
  EXPECT_EQ(focusedItem(), 2u);
  ScrollTo(125 * 100);
  EXPECT_EQ(focus.Focused(), nullptr);
}

}  // namespace
