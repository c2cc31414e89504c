// Pictures of deferred sprites on screen: decoded when first drawn, shown by a screenshot
// taken in that frame, held while drawn and let go once no longer drawn.
#include <gtest/gtest.h>

#include <memory>

#include "Shot.h"
#include "UiFixture.h"
#include "platform/render/Display.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureCache.h"

using namespace platform;
using testsupport::MakeChild;

namespace {

class ShownPicturesTest : public testsupport::UiTest {
 protected:
  ShownPicturesTest() {
    PictureCache::Global().Clear();
    PictureCache::Global().SetRecentBudget(0);  // only what is drawn keeps its pixels
    DisplayOptions options;
    options.headless = true;
    options.vsync = false;
    display_ = std::make_unique<Display>(Engine(), options);
  }
  ~ShownPicturesTest() override {
    display_.reset();
    PictureCache::Global().SetRecentBudget(PictureCache::kDefaultRecentBytes);
  }
  std::unique_ptr<Display> display_;
};

TEST_F(ShownPicturesTest, APictureIsHeldWhileDrawnAndLetGoOnceItIsNot) {
  Object& canvas = MakeCanvas("Canvas");
  auto& icon = MakeChild("Icon", canvas, 100, 100, 300, 300).AddComponent<Image>();
  icon.SetSprite(PictureCache::Global().DeferredSprite(testsupport::UiAssets(), "images/icon.png"));
  auto& other = MakeChild("Other", canvas, 600, 100, 100, 100).AddComponent<Image>();
  Engine().RunFrame();
  // The frame asked for the picture; the screenshot waits for it rather than its placeholder.
  const auto file = Assets().Path() / "shown.png";
  display_->Screenshot(file);
  const testsupport::Shot shot(file);
  const auto inside = shot.AtCanvas(250, 250);
  EXPECT_GT(inside.r + inside.g + inside.b, 60);
  EXPECT_EQ(PictureCache::Global().PictureCount(), 1u);
  EXPECT_FALSE(icon.GetSprite()->HasPixels());  // the drawing holds it, not the record

  icon.SetSprite(nullptr);
  // Textures not drawn for 120 drawn frames go at the sweep every 120: by frame 240.
  for (int frame = 0; frame < 241; ++frame) {
    other.SetColor({frame % 2 ? 1.0f : 0.5f, 0, 0, 1});
    Engine().RunFrame();
    if (frame < 100) {
      ASSERT_EQ(PictureCache::Global().PictureCount(), 1u) << frame;  // drawn lately
    }
  }
  EXPECT_EQ(PictureCache::Global().PictureCount(), 0u);
}

}  // namespace
