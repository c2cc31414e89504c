/*
 * Checks what the simulated adverts put on screen: where banners lie, which taps they take from
 * the app below, when the close button appears, and the colours that end up in rendered pictures.
 * Tests start the SDK, make an advert ready and show it, then run frames so that the overlay and
 * the queued notifications catch up. Results are read from the overlay's object tree, the
 * fixture's journal and, in the screenshot test, pixels decoded from saved files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "AdsFixture.h"
#include "platform/render/Display.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/Text.h"

using namespace platform;
using namespace platform::adsdk;
using Names = std::vector<std::string>;

namespace {

class AdOverlayTest : public testsupport::AdsTest {
 protected:
  // Walks the overlay's tree from the live "Adverts" root of the persistent scene, one name per
  // slash-separated part: "FullScreen/Close" looks up FullScreen, then Close inside it. A missing
  // part or root ends the walk with null; an empty path gives the root itself.
  Object* Find(const std::string& path) {
    Object* object = nullptr;
    // Destroyed roots are passed over, so an overlay already marked for removal is not mistaken
    // for the current one.
    for (const auto& root : Engine().Scenes().PersistentScene().Roots())
      if (root->Name() == "Adverts" && !root->IsDestroyed()) object = root.get();
    std::string rest = path;
    while (object && !rest.empty()) {
      auto slash = rest.find('/');
      object = object->FindChild(rest.substr(0, slash));
      // Without a slash, the substr above took the whole remainder, so clearing the rest ends the
      // loop.
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    return object;
  }
  // The path must exist, since the result of Find is dereferenced unchecked.
  Rect RectOf(const std::string& path) { return Layout::ScreenRect(*Find(path)); }
  // Makes the advert ready directly, without waiting for a load. The frame at the end delivers the
  // opening notifications, which the show call only queues. A unit other than Interstitial is
  // shown as a rewarded video.
  void ShowReady(AdUnit unit) {
    sdk_.SetReady(unit, true);
    unit == AdUnit::Interstitial ? sdk_.ShowInterstitial() : sdk_.ShowRewardedVideo();
    Engine().RunFrame();
  }
};

TEST_F(AdOverlayTest, FullScreenAdvert_TakesEveryClickFromTheAppBelow) {
  int clicks = 0;
  auto& canvas = MakeCanvas("App", 100);
  // The button covers the whole canvas, so a tap that got past the advert would be counted
  // wherever it landed.
  MakeButton("Button", canvas, 0, 0, 1920, 1080, &clicks);
  InitSdk();

  ShowReady(AdUnit::Interstitial);
  for (Vec2 at : {Vec2{960, 540}, Vec2{100, 100}, Vec2{1800, 1000}}) Tap(at);
  EXPECT_EQ(clicks, 0);
  // SetReady queues no ready notification, so the journal starts with the opening.
  EXPECT_EQ(journal_.Names(), (Names{"InterstitialOpened", "InterstitialShowSucceeded"}));

  sdk_.CloseAdvert();
  Engine().RunFrame();
  Tap({960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST_F(AdOverlayTest, CloseButton_ShowsWhenTheCountdownEnds_AndATapClosesTheAdvert) {
  InitSdk();
  ShowReady(AdUnit::Interstitial);
  auto* countdown = Find("FullScreen/Countdown")->GetComponent<Text>();
  EXPECT_EQ(countdown->GetText(), "Close in 5");
  EXPECT_FALSE(sdk_.Overlay().IsCloseButtonShown());
  // Half a second is left at this point and the text says 1, so the countdown rounds up.
  Engine().RunFor(4.5);
  EXPECT_EQ(countdown->GetText(), "Close in 1");
  // The hidden button still has its place in the layout, so the tap can aim at the exact spot
  // where it will appear.
  Tap(RectOf("FullScreen/Close").Center());
  Engine().RunFrame();
  EXPECT_TRUE(sdk_.AdvertOnScreen()) << "the hidden close button takes no tap";

  Engine().RunFor(0.5);
  ASSERT_TRUE(sdk_.Overlay().IsCloseButtonShown());
  Tap(RectOf("FullScreen/Close").Center());
  Engine().RunFrame();
  EXPECT_FALSE(sdk_.AdvertOnScreen());
  EXPECT_EQ(journal_.Names().back(), "InterstitialClosed");
}

TEST_F(AdOverlayTest, TappingTheAdvert_ReportsAClick) {
  InitSdk();
  ShowReady(AdUnit::RewardedVideo);
  Tap(RectOf("FullScreen/Card").Center());
  Engine().RunFrame();
  EXPECT_EQ(journal_.Entries().back(), "RewardedVideoClicked {placement: DefaultRewardedVideo, reward: 1 Reward}");
  EXPECT_TRUE(sdk_.AdvertOnScreen());
}

TEST_F(AdOverlayTest, Banner_IsAStripOfItsSizeAtTheTopOrBottom) {
  struct Case {
    AdSize size;
    AdPosition position;
    // Given as x, y, width and height, with y growing upwards: a standard banner at the top starts
    // at 955 and ends at 955 + 125 = 1080. Centring gives x = (1920 - 800) / 2 = 560.
    Rect expected;  // on the 1920x1080 canvas
  };
  const Case cases[] = {
      {AdSize::Standard, AdPosition::Top, {560, 955, 800, 125}},
      {AdSize::Large, AdPosition::Bottom, {560, 0, 800, 225}},
      {AdSize::Rectangle, AdPosition::Top, {585, 455, 750, 625}},
      {AdSize::Smart, AdPosition::Bottom, {0, 0, 1920, 125}},
  };
  InitSdk();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToText(c.size)) + " " + std::string(ToText(c.position)));
    sdk_.LoadBanner(c.size, c.position);
    // The previous banner stays until the new one fills, so measuring before the latency has
    // passed would give the old rectangle.
    Engine().RunFor(sdk_.Settings().loadLatencySeconds);
    ASSERT_TRUE(sdk_.IsBannerShown());
    EXPECT_EQ(RectOf("Banner"), c.expected);
  }
}

TEST_F(AdOverlayTest, Banner_DrawsAboveTheAppAndReportsClicks) {
  int clicks = 0;
  auto& canvas = MakeCanvas("App", 30000);
  MakeButton("Button", canvas, 0, 0, 1920, 1080, &clicks);
  InitSdk();
  sdk_.LoadBanner(AdSize::Standard, AdPosition::Top);
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  // Drops the loading entries, so that the journal compared below holds just what the taps caused.
  journal_.Clear();

  Tap(RectOf("Banner").Center());
  // The strip covers y from 955 to 1080, so this point is well below it and still on the app's
  // button.
  Tap({960, 100});
  Engine().RunFrame();
  EXPECT_EQ(clicks, 1) << "only the tap beside the banner reaches the app";
  EXPECT_EQ(journal_.Entries(),
            (Names{"BannerClicked {adUnit: banner, adNetwork: simulated, instanceId: banner-1, adSize: standard}",
                   "BannerLeftApplication {adUnit: banner, adNetwork: simulated, instanceId: banner-1, adSize: standard}"}));
}

// ---- screenshots -------------------------------------------------------------------------

struct Rgb {
  // Plain ints, so that Near can subtract channels and get a negative difference without wrapping.
  int r, g, b;
};

// Adds the real startup scene beneath the adverts, so pictures show whether the scene is covered
// or left visible.
class AdScreenshotTest : public AdOverlayTest {
 protected:
  AdScreenshotTest() {
    RegisterUiComponents();
    Engine().Scenes().SetAssetsRoot(testsupport::UiAssets());
    Engine().OpenStartupScene();
    std::filesystem::create_directories(ShotFolder());
  }
  static std::filesystem::path ShotFolder() {
    return std::filesystem::path(MODSHELF_BINARY_DIR) / "screenshots" / "adsdk";
  }
  // Reads the pixel under a canvas point, which must lie inside the picture. Rows are stored one
  // after another at four bytes a pixel: in a picture 100 wide, pixel (3, 2) starts at byte (2 *
  // 100 + 3) * 4 = 812. The fourth byte is left out.
  static Rgb At(const Picture& picture, Vec2 canvas) {
    Vec2 p = Screen::CanvasToPixel(canvas);
    const auto* px = picture.Pixels().data() +
                     (static_cast<std::size_t>(p.y) * picture.Width() + static_cast<std::size_t>(p.x)) * 4;
    return {px[0], px[1], px[2]};
  }
  // Compares channel by channel, since rendered colours may differ slightly from the authored
  // ones. With a tolerance of 14, an expected 10 accepts values up to 24.
  static ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 8) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saw (" << actual.r << ", " << actual.g << ", " << actual.b << ")";
  }
};

TEST_F(AdScreenshotTest, BannerAndFullScreenAdvert_OverAScene) {
  DisplayOptions options;
  options.headless = true;
  options.vsync = false;
  Display display(Engine(), options);
  InitSdk();
  sdk_.LoadBanner(AdSize::Standard, AdPosition::Top);
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);

  const auto bannerFile = ShotFolder() / "banner.png";
  display.Screenshot(bannerFile);
  // Decodes the saved file again, so the check covers the written picture too.
  auto banner = render::DecodePictureFile(bannerFile);
  EXPECT_TRUE(Near(At(*banner, {600, 1060}), {250, 194, 46}));  // the strip, beside its label
  EXPECT_TRUE(Near(At(*banner, {1900, 1060}), {26, 31, 51}));   // the scene's background beside it
  EXPECT_TRUE(Near(At(*banner, {140, 220}), {230, 115, 38}));   // the scene's button, uncovered

  ShowReady(AdUnit::RewardedVideo);
  Engine().RunFor(3);
  const auto advertFile = ShotFolder() / "rewarded.png";
  display.Screenshot(advertFile);
  auto advert = render::DecodePictureFile(advertFile);
  // The wider tolerance still tells the two apart: the scene's button at this point was near (230,
  // 115, 38) in the banner picture.
  EXPECT_TRUE(Near(At(*advert, {140, 220}), {10, 13, 23}, 14));  // the backdrop hides the scene
  EXPECT_TRUE(Near(At(*advert, {500, 300}), {107, 61, 173}));   // the rewarded card

  // Adds the full length to the 3 seconds already run, so the countdown is surely over. Auto-close
  // is not switched on, so the advert stays up with its close button.
  Engine().RunFor(sdk_.Settings().rewardedSeconds);
  display.Screenshot(ShotFolder() / "rewarded-close.png");
  EXPECT_TRUE(sdk_.Overlay().IsCloseButtonShown());

  sdk_.CloseAdvert();
  // The banner loads while the interstitial is up and is checked once that has closed.
  sdk_.LoadBanner(AdSize::Smart, AdPosition::Bottom);
  ShowReady(AdUnit::Interstitial);
  Engine().RunFor(1);
  const auto interstitialFile = ShotFolder() / "interstitial.png";
  display.Screenshot(interstitialFile);
  auto interstitial = render::DecodePictureFile(interstitialFile);
  EXPECT_TRUE(Near(At(*interstitial, {500, 300}), {0, 133, 148}));  // the interstitial card
  sdk_.CloseAdvert();
  Engine().RunFrame();
  const auto smartFile = ShotFolder() / "smart-banner.png";
  display.Screenshot(smartFile);
  auto smart = render::DecodePictureFile(smartFile);
  EXPECT_TRUE(Near(At(*smart, {20, 20}), {250, 194, 46}));  // across the whole bottom edge
  EXPECT_TRUE(Near(At(*smart, {1900, 20}), {250, 194, 46}));
}

}  // namespace
