#include "platform/ui/PictureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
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

// Draws `sprite` at `side` pixels once it has arrived, as the frames do: the first ask
// starts the decoding on a worker, the next one after it finished gets it.
std::shared_ptr<const Picture> Shown(const Sprite& sprite, float side) {
  if (auto picture = sprite.PictureToDraw(side, side)) return picture;
  PictureCache::Global().WaitForDecodes();
  return sprite.PictureToDraw(side, side);
}

TEST_F(PictureCacheTest, ADeferredSpriteDecodesOffTheMainThreadAtTheSizeItIsDrawn) {
  Cache().SetRecentBudget(0);
  auto sprite = Cache().DeferredSprite(testsupport::UiAssets(), "images/icon.png");  // 64x64
  bool pending = false;
  EXPECT_EQ(sprite->PictureToDraw(20, 20, &pending), nullptr);  // a placeholder meanwhile
  EXPECT_TRUE(pending);
  // Ready only once the worker has filed it, which it may already have done by now.
  if (auto ready = sprite->ReadyPicture()) {
    EXPECT_EQ(ready->Width(), 32);
  }
  Cache().WaitForDecodes();
  auto small = sprite->PictureToDraw(20, 20, &pending);
  ASSERT_TRUE(small);
  EXPECT_FALSE(pending);
  EXPECT_EQ(small->Width(), 32);  // halved once: still covers 20, where a quarter would not
  EXPECT_EQ(sprite->ReadyPicture(), small);
  // Drawn larger: the small one shows until the full size arrives.
  EXPECT_EQ(sprite->PictureToDraw(64, 64, &pending), small);
  EXPECT_TRUE(pending);
  Cache().WaitForDecodes();
  auto full = sprite->PictureToDraw(64, 64);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Width(), 64);
  EXPECT_EQ(sprite->PictureToDraw(20, 20), full);  // a larger one held does
  EXPECT_FALSE(sprite->HasPixels());               // the sprite holds nothing itself
  full.reset();
  small.reset();
  EXPECT_EQ(Cache().PictureCount(), 0u);  // nothing draws it: gone, with no budget

  struct Case {
    float width, height;
    int shrink;
  };
  const Case cases[] = {{64, 64, 0}, {33, 33, 0}, {32, 32, 1}, {16, 16, 2}, {8, 8, 3}, {1, 1, 3},
                        {0, 0, 3},   {-5, 5, 3},  {std::nanf(""), 5, 3},    {8, 40, 0}};
  for (const Case& c : cases) EXPECT_EQ(sprite->ShrinkFor(c.width, c.height), c.shrink) << c.width << "x" << c.height;
}

TEST_F(PictureCacheTest, PicturesNotShownStayWithinTheBudgetTheLeastRecentlyShownGoFirst) {
  const auto root = testsupport::UiAssets();
  Cache().SetRecentBudget(2 * 32 * 32 * 4);  // two of the 32x32 pictures
  auto arrow = Cache().DeferredSprite(root, "images/arrow.png");
  auto checker = Cache().DeferredSprite(root, "images/checker.png");
  auto knob = Cache().DeferredSprite(root, "images/knob.png");
  const auto arrowId = Shown(*arrow, 32)->Id();
  Shown(*checker, 32);
  Shown(*arrow, 32);  // shown again: now the newest
  Shown(*knob, 32);
  EXPECT_EQ(Cache().RecentBytes(), 2u * 32 * 32 * 4);
  EXPECT_EQ(Cache().PictureCount(), 2u);
  EXPECT_EQ(checker->ReadyPicture(), nullptr);  // let go
  ASSERT_TRUE(arrow->ReadyPicture());
  EXPECT_EQ(arrow->ReadyPicture()->Id(), arrowId);
  // A budget smaller than one picture still lets it be drawn once, not decoded every frame.
  Cache().SetRecentBudget(0);
  EXPECT_EQ(Cache().PictureCount(), 0u);
  EXPECT_TRUE(Shown(*checker, 32));
}

TEST_F(PictureCacheTest, ADeferredPictureThatFailsToDecodeIsLoggedOnceAndNotTriedAgain) {
  std::ifstream whole(testsupport::UiAssets() / "images/icon.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  std::filesystem::create_directories(Assets().Path() / "images");
  std::ofstream(Assets().Path() / "images/cut.png", std::ios::binary) << bytes.substr(0, 40);
  auto sprite = Cache().DeferredSprite(Assets().Path(), "images/cut.png");
  auto again = Cache().DeferredSprite(Assets().Path(), "images/cut.png");
  auto shown = Shown(*sprite, 64);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Width(), 1);
  EXPECT_EQ(shown->Pixels()[3], 0);  // transparent
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(sprite->PictureToDraw(64, 64), shown);
    EXPECT_EQ(again->PictureToDraw(64, 64), shown);
  }
  EXPECT_EQ(Cache().DecodesRunning(), 0u);
  const auto lines = log::Captured();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const log::Line& line) { return line.text.find("cut.png") != std::string::npos; }),
            1);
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
