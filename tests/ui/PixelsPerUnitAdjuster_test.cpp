/*
 * Checks the multiplier that PixelsPerUnitAdjuster gives an Image when it is added: a width ratio
 * r times a factor, divided by the sprite's width in units over a star count of five. Tests set
 * the screen size, build an image, add the component, then read the multiplier and the captured
 * log. Input that gives no usable width must leave the image as it was and log an error.
 */
#include "ui/PixelsPerUnitAdjuster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "HelpersFixture.h"
#include "platform/base/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sprite.h"

using platform::Object;
using ::testing::HasSubstr;

class PixelsPerUnitAdjusterTest : public HelpersTest {
 protected:
  // An image showing a sprite `pixels` wide at `pixelsPerUnit`, with a multiplier of 3.
  platform::Image& MakeImage(int pixels, float pixelsPerUnit) {
    // The object goes straight into the fixture's UI scene without the adjuster, so a test can
    // change the image, or remove its sprite, before adding the component that reads it.
    Object& object = Object::Create("Stars", UiScene());
    auto& image = object.AddComponent<platform::Image>();
    image.SetSprite(
        std::make_shared<platform::Sprite>(platform::Picture::Solid(pixels, 10, 255, 255, 255, 255), pixelsPerUnit));
    image.SetType(platform::ImageType::Tiled);
    // No case computes 3, so finding it later means that the adjuster left the image alone.
    image.SetPixelsPerUnitMultiplier(3);
    return image;
  }
  // Keeps only the Info entries, in the order they were logged, so a comparison checks both the
  // values and that the multiplier comes before r.
  std::vector<std::string> InfoLines() {
    std::vector<std::string> lines;
    for (const auto& entry : platform::log::Captured())
      if (entry.level == platform::log::Level::Info) lines.push_back(entry.text);
    return lines;
  }
};

TEST_F(PixelsPerUnitAdjusterTest, Created_SetsTheMultiplier_AndLogsMThenR) {
  struct Case {
    int width, height;
    int spritePixels;
    float pixelsPerUnit;
    float multiplier;
    std::vector<std::string> lines;
  };
  // Screens measured in canvas units, no wider than the 1920 reference: 1280x720,
  // 1920x1080 and a 4:3 1024x768 are 1920 wide; 20:9 (2400x1080) and 21:9 (2560x1080) add
  // canvas to the sides and keep the row as it is. Against the default reference width of
  // 2560, r is 0.75 on all of them.
  const std::vector<Case> cases{
      {1280, 720, 500, 100, (0.75f * 0.55f) / (5.0f / 5.0f), {"0.41250002", "0.75"}},
      {1920, 1080, 500, 100, (0.75f * 0.55f) / (5.0f / 5.0f), {"0.41250002", "0.75"}},
      {1024, 768, 250, 100, (0.75f * 0.55f) / (2.5f / 5.0f), {"0.82500005", "0.75"}},
      {2400, 1080, 250, 100, (0.75f * 0.55f) / (2.5f / 5.0f), {"0.82500005", "0.75"}},
      {2560, 1080, 100, 50, (0.75f * 0.55f) / (2.0f / 5.0f), {"1.03125", "0.75"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    platform::log::ClearCaptured();
    // The size has to be in place before the component is added, since the multiplier is worked
    // out at that moment.
    platform::Screen::SetSize(c.width, c.height);
    platform::Image& image = MakeImage(c.spritePixels, c.pixelsPerUnit);
    image.GetObject().AddComponent<PixelsPerUnitAdjuster>();
    EXPECT_FLOAT_EQ(image.GetPixelsPerUnitMultiplier(), c.multiplier);
    EXPECT_EQ(InfoLines(), c.lines);
  }
}

TEST_F(PixelsPerUnitAdjusterTest, NoUsableWidth_IsALoggedError_AndTheMultiplierStays) {
  struct Case {
    const char* name;
    std::function<Object&()> build;
    const char* problem;
  };
  const std::vector<Case> cases{
      // An endless pixels-per-unit makes a sprite of zero width.
      {"ZeroWidth", [this]() -> Object& { return MakeImage(100, std::numeric_limits<float>::infinity()).GetObject(); },
       "no usable multiplier (sprite width 0"},
      {"NoSprite",
       [this]() -> Object& {
         auto& image = MakeImage(100, 100);
         image.SetSprite(nullptr);
         return image.GetObject();
       },
       "the Image has no sprite"},
      {"NoImage", [this]() -> Object& { return Object::Create("Bare", UiScene()); }, "has no Image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::log::ClearCaptured();
    Object& object = c.build();
    // Unlike LocalizationText without a Text, bad input must not throw here: an exception would
    // fail the test before the log is read.
    object.AddComponent<PixelsPerUnitAdjuster>();
    EXPECT_TRUE(platform::log::Contains(c.problem));
    EXPECT_TRUE(InfoLines().empty());
    // The NoImage case has no multiplier to compare, so it is checked by its log alone.
    if (auto* image = object.GetComponent<platform::Image>()) {
      EXPECT_EQ(image->GetPixelsPerUnitMultiplier(), 3.0f);
    }
  }
}

TEST_F(PixelsPerUnitAdjusterTest, AuthoredNumbers_FromASceneFile) {
  // At this size the reference width authored in the scene gives a ratio of 1; the default of 2560
  // would give 0.75.
  platform::Screen::SetSize(1920, 1080);
  auto& scene = Open("Themed", HelpersAssets());
  // 1920 / 1920 * 0.2 / (1 unit / 5 stars) = 1.
  EXPECT_FLOAT_EQ(Find(scene, "Prompt/Panel/Stars").GetComponent<platform::Image>()->GetPixelsPerUnitMultiplier(),
                  1.0f);
}
