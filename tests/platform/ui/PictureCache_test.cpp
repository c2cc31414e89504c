#include "platform/ui/PictureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "UiFixture.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RegisterUiComponents.h"

using namespace platform;

namespace {

class PictureCacheTest : public testsupport::UiTest {
 protected:
  PictureCacheTest() { Cache().Clear(); }
  ~PictureCacheTest() override { Cache().SetRecentBudget(PictureCache::kDefaultRecentBytes); }
  static PictureCache& Cache() { return PictureCache::Global(); }
};

TEST_F(PictureCacheTest, APictureNobodyUsesStaysOnlyWithinTheRecentBudget) {
  const auto root = testsupport::UiAssets();
  for (std::size_t budget : {std::size_t{0}, PictureCache::kDefaultRecentBytes}) {
    SCOPED_TRACE(budget);
    Cache().Clear();
    Cache().SetRecentBudget(budget);
    auto sprite = Cache().LoadSprite(root, "images/icon.png");
    const auto id = sprite->GetPicture()->Id();
    EXPECT_EQ(Cache().LoadSprite(root, "images/icon.png"), sprite);  // shared while used
    EXPECT_EQ(Cache().PictureCount(), 1u);
    sprite.reset();
    const bool kept = budget > 0;
    EXPECT_EQ(Cache().PictureCount(), kept ? 1u : 0u);
    EXPECT_EQ(Cache().RecentBytes(), kept ? 64u * 64 * 4 : 0u);
    // Decoded again only when it was let go.
    EXPECT_EQ(Cache().LoadSprite(root, "images/icon.png")->GetPicture()->Id() == id, kept);
  }
}

TEST_F(PictureCacheTest, TheOldestRecentPicturesGoFirst) {
  const auto root = testsupport::UiAssets();
  Cache().SetRecentBudget(2 * 32 * 32 * 4);  // two of the 32x32 pictures
  const auto arrow = Cache().Load(root / "images/arrow.png")->Id();
  const auto checker = Cache().Load(root / "images/checker.png")->Id();
  EXPECT_EQ(Cache().Load(root / "images/arrow.png")->Id(), arrow);  // now the newest
  Cache().Load(root / "images/knob.png");
  EXPECT_EQ(Cache().PictureCount(), 2u);
  EXPECT_EQ(Cache().Load(root / "images/arrow.png")->Id(), arrow);
  EXPECT_NE(Cache().Load(root / "images/checker.png")->Id(), checker);
}

TEST_F(PictureCacheTest, ADeferredSpriteKnowsItsSizeAndDecodesOnFirstUse) {
  Cache().SetRecentBudget(0);
  const auto root = testsupport::UiAssets();
  auto first = Cache().DeferredSprite(root, "images/icon.png", 50);
  EXPECT_EQ(first->Width(), 64);
  EXPECT_EQ(first->Height(), 64);
  EXPECT_FLOAT_EQ(first->Bounds().size.x, 64.0f / 50);
  EXPECT_FALSE(first->HasPixels());
  EXPECT_EQ(Cache().PictureCount(), 0u);

  const auto id = first->GetPicture()->Id();
  EXPECT_TRUE(first->HasPixels());
  // Each holder has its own sprite, and they share the one picture while it is in use.
  auto second = Cache().DeferredSprite(root, "images/icon.png", 50);
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->HasPixels());
  EXPECT_EQ(second->GetPicture()->Id(), id);
  EXPECT_EQ(Cache().PictureCount(), 1u);
  first.reset();
  second.reset();
  EXPECT_EQ(Cache().PictureCount(), 0u);

  EXPECT_THROW(Cache().DeferredSprite(root, "images/missing.png"), PictureError);
  EXPECT_THROW(Cache().DeferredSprite(root, "images/broken.png"), PictureError);
  EXPECT_THROW(Cache().DeferredSprite(root, "../outside.png"), PictureError);
}

TEST_F(PictureCacheTest, ADeferredPictureThatNoLongerDecodesShowsAsNothingWithAnError) {
  // A PNG header of 64x64 with nothing after it: its size reads, its pixels do not.
  std::ifstream whole(testsupport::UiAssets() / "images/icon.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  std::filesystem::create_directories(Assets().Path() / "images");
  std::ofstream(Assets().Path() / "images/cut.png", std::ios::binary) << bytes.substr(0, 40);

  auto sprite = Cache().DeferredSprite(Assets().Path(), "images/cut.png");
  EXPECT_EQ(sprite->Width(), 64);
  const auto& picture = sprite->GetPicture();
  EXPECT_EQ(picture->Width(), 1);
  EXPECT_EQ(picture->Pixels()[3], 0);  // transparent
  EXPECT_TRUE(log::Contains("cut.png"));
  EXPECT_EQ(&sprite->GetPicture(), &picture);  // not tried again every frame
}

TEST_F(PictureCacheTest, APictureTheCheckDecodedWaitsForTheHeldBackActivation) {
  Cache().SetRecentBudget(0);
  RegisterUiComponents();
  std::filesystem::create_directories(Assets().Path() / "images");
  std::filesystem::copy_file(testsupport::UiAssets() / "images/icon.png", Assets().Path() / "images/icon.png");
  WriteScene("Icon", R"({"objects": [{"id": "icon", "components": [{"type": "Image", "sprite": "images/icon.png"}]}]})");
  auto operation = Engine().Scenes().LoadSceneAsync("Icon", LoadSceneMode::Additive);
  ASSERT_TRUE(operation);
  operation->SetAllowActivation(false);
  Engine().RunFrames(3);
  ASSERT_FALSE(operation->IsDone());
  EXPECT_EQ(Cache().PictureCount(), 1u);  // held by the parsed scene, not by the budget
  const auto decoded = Cache().Load(Assets().Path() / "images/icon.png")->Id();

  operation->SetAllowActivation(true);
  Engine().RunFrames(2);
  ASSERT_TRUE(operation->IsDone());
  ASSERT_FALSE(operation->Error());
  EXPECT_EQ(Cache().PictureCount(), 1u);  // now the image's, decoded once
  EXPECT_EQ(Cache().Load(Assets().Path() / "images/icon.png")->Id(), decoded);
  Engine().Scenes().UnloadSceneAsync("Icon");
  Engine().RunFrames(1);
  EXPECT_EQ(Cache().PictureCount(), 0u);  // the scene took its picture with it
}

}  // namespace
