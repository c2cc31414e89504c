// The skins catalogue's recycling grid and the downloaded label: the label belongs to the
// saved skin, never to the entry that happened to show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SkinsFixture.h"
#include "content/CatalogueShelf.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecyclingGrid.h"
#include "platform/ui/ScrollView.h"
#include "skins/Skin.h"

using namespace skinstest;

namespace {

// Far more skins than the grid keeps entries for, so scrolling has to reuse them: 200 skins in two
// columns make 100 rows.
constexpr std::size_t kSkins = 200;

// A catalogue of 200 skins in two columns of 300 x 300 cells under a full-screen viewport.
class SkinGridTest : public SkinsTest {
 protected:
  SkinGridTest() {
    // The grid's entries are built from prefabs, so the project's own are copied into the
    // temporary assets before a scene is loaded.
    fs::copy(fs::path(MODSHELF_SOURCE_DIR) / "assets/prefabs", Assets().Path() / "prefabs", fs::copy_options::recursive);
    WriteScene("MainSkins", R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "scroll", "name": "Scroll", "rect": {"anchors": [0, 0, 1, 1], "size": [0, 0]},
       "components": [{"type": "Image", "color": [0, 0, 0, 0]}, {"type": "ScrollView", "content": {"ref": "grid"}}],
       "children": [{"id": "grid", "name": "Grid", "rect": {"anchors": [0, 1, 1, 1], "pivot": [0.5, 1], "size": [0, 0]},
         "components": [{"type": "GridLayout", "cellSize": [300, 300], "columns": 2},
                        {"type": "RecyclingGrid"}, {"type": "SkinCatalogue"}],
         "instancesFrom": "skins"}]}]}]})");
    // The scene names "skins" as the source of its instances, so the document must be on the shelf
    // before a test loads MainSkins. All 200 records point to the same texture, which is why one
    // file is enough.
    auto document = std::make_shared<CatalogueDocument>();
    for (std::size_t i = 0; i < kSkins; ++i) {
      CatalogueItem item;
      item.id = "skin-" + std::to_string(i);
      item.record = std::make_shared<const platform::SceneValue>(platform::SceneValue::MakeObject(
          {{"DisplayedIcon", platform::SceneValue::String("images/skins/a.png")},
           {"SkinTexturePath", platform::SceneValue::String("skins/a.png")}}));
      document->skins.push_back(std::move(item));
    }
    CatalogueShelf::Accept(Assets().Path(), std::move(document));
    WriteTexture("skins/a.png", TextureBytes("a"));
  }
  // The shelf is keyed by the assets path and outlives the fixture, so the document is dropped
  // here. The base fixture is still alive while this body runs, so the path can still be read.
  ~SkinGridTest() override { CatalogueShelf::Reset(Assets().Path()); }

  platform::Object& Grid() { return *Find("MainSkins", "Scroll")->FindChild("Grid"); }
  platform::ScrollView& Scroll() { return *Find("MainSkins", "Scroll")->GetComponent<platform::ScrollView>(); }
  // The two frames let the grid rebind its entries to the skins now in view; reading the children
  // straight after SetOffset could show the old ones.
  void ScrollTo(float offset) {
    Scroll().SetOffset(offset);
    Engine().RunFrames(2);
  }
  // The names of the shown entries whose label shows.
  std::vector<std::string> Labelled() {
    std::vector<std::string> names;
    // Inactive entries are skipped because a spare one in the pool may still carry the label of
    // the skin it showed last.
    for (const auto& entry : Grid().Children())
      if (entry->ActiveSelf() && entry->FindChild("Downloaded")->ActiveSelf()) names.push_back(entry->Name());
    return names;
  }
  // The skin must be in view: an entry goes by the name of the skin it shows now, and FindChild
  // gives null for one that has scrolled away.
  void TapSkin(const std::string& name) {
    Tap(platform::Layout::ScreenRect(*Grid().FindChild(name)).Center());
    ASSERT_TRUE(Engine().RunUntil([&] { return Window() != nullptr; }, 1.0));
    Engine().RunFrames(2);
  }
  // Goes through the whole consent path: accept the advert, close it, and wait for the prompt to
  // go. The last two frames let the label appear.
  void SaySkinSaved() {
    TapWatchAd();
    CloseAdvertNow();
    ASSERT_TRUE(PromptGone());
    Engine().RunFrames(2);
  }
  using Names = std::vector<std::string>;
};

TEST_F(SkinGridTest, TheSavedLabelStaysWithItsSkinWhileTheGridScrolls) {
  auto op = Engine().Scenes().LoadSceneAsync("MainSkins", platform::LoadSceneMode::Single);
  ASSERT_TRUE(Engine().RunUntil([&] { return op->IsDone(); }, 1.0));
  Engine().RunFrames(2);
  // The number of entries is bound by the pool and not by the 200 skins.
  EXPECT_LE(Grid().Children().size(), CatalogueShelf::kEntryPool);
  EXPECT_EQ(Labelled(), Names{});

  TapSkin("Skin1");
  // Keeps hold of the entry object itself, so the test can later see that the same object has
  // taken on another skin.
  platform::Object* first = Grid().FindChild("Skin1");
  SaySkinSaved();
  EXPECT_EQ(Labelled(), Names{"Skin1"});

  // Far down: the entry that showed it shows another skin, without the label.
  ScrollTo(300 * 60);
  // 60 cells of 300 is an offset of 18000, far enough for the entry to be reused under another
  // name.
  EXPECT_NE(first->Name(), "Skin1");
  EXPECT_EQ(Grid().FindChild("Skin1"), nullptr);
  EXPECT_EQ(Labelled(), Names{});
  // Back within its 5 seconds: the label shows on the skin again, on whichever entry.
  ScrollTo(0);
  EXPECT_EQ(Labelled(), Names{"Skin1"});
  // Part of the label's time has already gone by, so running its full length is certain to pass
  // the end.
  Engine().RunFor(Skin::kLabelSeconds);
  EXPECT_EQ(Labelled(), Names{});
  // Scrolling away and back binds the skin anew, which must not bring an expired label back.
  ScrollTo(300 * 60);
  ScrollTo(0);
  EXPECT_EQ(Labelled(), Names{}) << "its time is over";
}

TEST_F(SkinGridTest, AYesAfterTheGridScrolledUnderThePrompt_LabelsTheSavedSkinNotTheEntry) {
  auto op = Engine().Scenes().LoadSceneAsync("MainSkins", platform::LoadSceneMode::Single);
  ASSERT_TRUE(Engine().RunUntil([&] { return op->IsDone(); }, 1.0));
  Engine().RunFrames(2);
  TapSkin("Skin2");
  // The prompt for Skin2 is still open here. By the time the answer comes, the tapped entry shows
  // another skin, so a label set on the entry would land on the wrong one.
  ScrollTo(300 * 40);
  SaySkinSaved();
  EXPECT_EQ(Labelled(), Names{}) << "the entry shows another skin by now";
  ScrollTo(0);
  // Only a few frames have passed since the save, so the label is still within its time and
  // appears once its skin is back in view.
  EXPECT_EQ(Labelled(), Names{"Skin2"});
}

}  // namespace
