// The mods catalogue at ten thousand items: a grid that holds entries only for the rows in
// view, scrolled to the end and back, and a tap whose record reaches the screenshots window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BrowsingFixture.h"
#include "content/CatalogueShelf.h"
#include "mods/Mod.h"
#include "mods/ScreenshotsWindow.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecyclingGrid.h"
#include "platform/ui/ScrollView.h"

using modstest::BrowsingTest;

namespace {

constexpr std::size_t kMods = 10000;

class RecyclingRoadTest : public BrowsingTest {
 protected:
  RecyclingRoadTest() {
    // The bundled 26 mods over and over, each copy an item of its own sharing their files.
    const auto bundled = CatalogueShelf::Bundled(Assets().Path());
    auto large = std::make_shared<CatalogueDocument>(*bundled);
    for (std::size_t i = bundled->mods.size(); i < kMods; ++i) {
      CatalogueItem item = bundled->mods[i % bundled->mods.size()];
      item.id += "-" + std::to_string(i);
      large->mods.push_back(std::move(item));
    }
    document_ = large;
    CatalogueShelf::Accept(Assets().Path(), document_);
  }
  ~RecyclingRoadTest() override { CatalogueShelf::Reset(Assets().Path()); }

  platform::RecyclingGrid& Grid() { return *Find("Mods", "Canvas/Scroll/Grid").GetComponent<platform::RecyclingGrid>(); }
  platform::ScrollView& Scroll() { return *Find("Mods", "Canvas/Scroll").GetComponent<platform::ScrollView>(); }
  // Each active entry shows the name of the item its position holds, and lies in the
  // viewport or within a row of it.
  void ExpectEntriesMatchTheirItems() {
    const platform::Rect view = platform::Layout::ScreenRect(Scroll().Viewport());
    int shown = 0;
    for (const auto& child : Find("Mods", "Canvas/Scroll/Grid").Children()) {
      if (!child->ActiveSelf()) continue;
      const std::size_t position = Grid().PositionOf(*child);
      ASSERT_NE(position, platform::RecyclingGrid::npos) << child->Name();
      const CatalogueItem& item = document_->mods[Grid().Items()[position]];
      EXPECT_EQ(child->Name(), EntryName(item.id));
      const auto* mod = child->GetComponent<Mod>();
      EXPECT_EQ(mod->Data()->ModName(), item.record->Find("ModName")->AsString()) << child->Name();
      const platform::Rect rect = platform::Layout::ScreenRect(*child);
      EXPECT_LT(rect.y, view.y + view.height + 400) << child->Name();
      EXPECT_GT(rect.y + rect.height, view.y - 400) << child->Name();
      shown += rect.y < view.y + view.height && rect.y + rect.height > view.y;
    }
    EXPECT_GT(shown, 0);
  }

  std::shared_ptr<const CatalogueDocument> document_;
};

TEST_F(RecyclingRoadTest, TenThousandMods_ScrolledToTheEndAndBack_TheTappedEntrysRecordReachesTheScreenshots) {
  Open("Mods", SceneLoadMode::Single);
  ASSERT_EQ(Grid().Items().size(), kMods);
  EXPECT_LE(Find("Mods", "Canvas/Scroll/Grid").Children().size(), CatalogueShelf::kEntryPool)
      << "entries for the rows in view, not for every mod";
  // The scroll range is the whole list's: 4 columns at 1280x720, rows every 400 units.
  const float rows = static_cast<float>((kMods + 3) / 4);
  EXPECT_NEAR(Scroll().MaxOffset(), 10 + 30 + rows * 360 + (rows - 1) * 40 -
                                        platform::Layout::PlacementOf(Scroll().Viewport()).local.height,
              1.0f);
  ExpectEntriesMatchTheirItems();

  // A fling by a drag, to the end, and back to the top.
  const platform::Vec2 from = platform::Layout::ScreenRect(Scroll().Viewport()).Center();
  events_.QueuePress(from);
  Engine().RunFrame();
  for (int i = 1; i <= 6; ++i) {
    events_.QueueMove({from.x, from.y + 40.0f * static_cast<float>(i)});
    Engine().RunFrame();
  }
  events_.QueueRelease({from.x, from.y + 240});
  Engine().RunFrames(3);
  EXPECT_GT(Scroll().GetOffset(), 240) << "the fling goes on after the release";
  Engine().RunFor(2.0);
  ExpectEntriesMatchTheirItems();
  for (float offset : {Scroll().MaxOffset(), 0.0f}) {
    SCOPED_TRACE(offset);
    Scroll().SetOffset(offset);
    Engine().RunFrames(2);
    ExpectEntriesMatchTheirItems();
  }
  ASSERT_FLOAT_EQ(Scroll().GetOffset(), 0);

  // An item far down, brought into view and tapped.
  const std::size_t target = 7777;
  platform::Object* entry = Grid().ShowPosition(target);
  ASSERT_NE(entry, nullptr);
  Engine().RunFrames(2);
  const std::string name = EntryName(document_->mods[target].id);
  ASSERT_EQ(entry->Name(), name);
  TapOn("Mods", "Canvas/Scroll/Grid/" + name + "/Button");
  ASSERT_TRUE(WaitUntilLoaded("Screenshots"));
  const auto* window = WindowIn<ScreenshotsWindow>("Screenshots");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Data(), nullptr);
  const platform::SceneValue& record = *document_->mods[target].record;
  EXPECT_EQ(window->Data()->ModName(), record.Find("ModName")->AsString());
  EXPECT_EQ(window->Data()->ModPath(), record.Find("ModPath")->AsString());
  ASSERT_EQ(window->Data()->Screenshots().size(), record.Find("Screenshots")->AsArray().size());
  EXPECT_EQ(window->Data()->Screenshots()[0]->AssetPath(), record.Find("Screenshots")->AsArray()[0].AsString());
}

}  // namespace
