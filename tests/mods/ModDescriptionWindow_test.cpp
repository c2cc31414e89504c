#include "mods/ModDescriptionWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "BrowsingFixture.h"
#include "mods/LaunchModWindow.h"
#include "mods/ScreenshotsWindow.h"

using modstest::BrowsingTest;
using modstest::CountLog;
using platform::adsdk::AdUnit;

namespace {

constexpr const char* kNext = "Canvas/NextButton";
constexpr const char* kBack = "Canvas/BackButton";

struct Page {
  int counter;
  std::string text;
  bool picture;
  friend bool operator==(const Page&, const Page&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Page& page) {
    return out << "{counter " << page.counter << ", \"" << page.text.substr(0, 24) << "...\", picture "
               << (page.picture ? "shown" : "hidden") << "}";
  }
};

class ModDescriptionWindowTest : public BrowsingTest {
 protected:
  ModDescriptionWindowTest() : record_(CatalogueRecord("lumberjack", 4)) {}

  // Opens ModInfo and initialises it when the tracker's next call asks nothing, so the
  // first page is shown before Initialize returns.
  ModDescriptionWindow& OpenOnPageOne() {
    Open("ModInfo", SceneLoadMode::Single);
    window_ = WindowIn<ModDescriptionWindow>("ModInfo");
    if (!window_) throw std::logic_error("the ModInfo scene has no window on a root object");
    AlignTracker();
    window_->Initialize(record_);
    return *window_;
  }
  // Makes the tracker's next call the asking one, with an interstitial ready (it then
  // waits until the advert is closed) or none (it completes at once).
  void NextCallAsks(bool advertReady) {
    AlignTracker();
    auto odd = InterstitialTracker::IncreaseCounter();
    sdk_.SetReady(AdUnit::Interstitial, advertReady);
  }
  void Tap(const char* button) {
    PastCooldown();
    TapOn("ModInfo", button);
  }
  // A click that reaches the button while the interstitial covers the screen (as one that
  // came just before the advert showed would), through the button's cool-down.
  void ClickUnderTheAdvert(const char* button) {
    PastCooldown();
    Find("ModInfo", button).GetComponent<CooldownButton>()->BaseClickEvent().Invoke();
    Engine().RunFrame();
  }
  void CloseInterstitial() {
    ASSERT_TRUE(sdk_.CloseAdvert());
    Engine().RunFrames(3);
  }
  Page Seen() const {
    return {window_->Counter(), TextAt("ModInfo", "Canvas/Panel/Description"),
            Find("ModInfo", "Canvas/Panel/Picture").ActiveSelf()};
  }
  Page First() const { return {1, Translated(record_->FirstDescription()), false}; }
  Page Second() const { return {2, Translated(record_->SecondDescription()), true}; }
  // Two quick taps on Back from page 2, the first waiting for an interstitial meanwhile.
  void DoubleBackFromPageTwo() {
    OpenOnPageOne();
    Tap(kNext);
    ASSERT_EQ(Seen(), Second());
    NextCallAsks(true);
    Tap(kBack);
    ClickUnderTheAdvert(kBack);
    ASSERT_EQ(Seen(), First()) << "the second tap's page change came first";
    CloseInterstitial();
  }

  std::shared_ptr<const ModData> record_;
  ModDescriptionWindow* window_ = nullptr;
};

}  // namespace

TEST_F(ModDescriptionWindowTest, PageOneThenPageTwoThenTheLaunchWindowAndBackWithTheSameRecord) {
  Open("ModInfo", SceneLoadMode::Single);
  window_ = WindowIn<ModDescriptionWindow>("ModInfo");
  EXPECT_EQ(Seen(), (Page{0, "", false})) << "before Initialize: as authored";

  OpenOnPageOne();
  EXPECT_EQ(Seen(), First()) << "shown before Initialize returned";
  EXPECT_EQ(ImageAt("ModInfo", "Canvas/Panel/Picture").GetSprite().get(), record_->MainIcon().get());
  Tap(kNext);
  EXPECT_EQ(Seen(), Second());
  EXPECT_EQ(Asks(), 1) << "every page change asks the tracker";

  Tap(kNext);
  ASSERT_TRUE(WaitUntilLoaded("ModLaunch"));
  EXPECT_FALSE(Loaded("ModInfo"));
  ASSERT_TRUE(Loaded("Rate"));
  WaitForPopIn();
  TapOn("Rate", "Canvas/Dialog/CloseButton");
  ASSERT_TRUE(WaitUntilUnloaded("Rate"));

  // The launch window's back button hands back what it was given.
  TapOn("ModLaunch", "Canvas/Header/BackButton");
  ASSERT_TRUE(WaitUntilLoaded("ModInfo"));
  EXPECT_FALSE(Loaded("ModLaunch"));
  window_ = WindowIn<ModDescriptionWindow>("ModInfo");
  ASSERT_NE(window_, nullptr);
  EXPECT_EQ(window_->Data().get(), record_.get()) << "the same record object came back";
  EXPECT_EQ(Seen(), First());
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ModDescriptionWindowTest, BackFromPageTwoToPageOneToTheScreenshotsWithTheSameRecord) {
  OpenOnPageOne();
  Tap(kNext);
  Tap(kBack);
  EXPECT_EQ(Seen(), First());
  Tap(kBack);
  ASSERT_TRUE(WaitUntilLoaded("Screenshots"));
  EXPECT_FALSE(Loaded("ModInfo"));
  auto* screenshots = WindowIn<ScreenshotsWindow>("Screenshots");
  ASSERT_NE(screenshots, nullptr);
  EXPECT_EQ(screenshots->Data().get(), record_.get());
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ModDescriptionWindowTest, APageChangeWaitsForTheInterstitialBeforeItChangesAnything) {
  OpenOnPageOne();
  NextCallAsks(true);
  Tap(kNext);
  EXPECT_EQ(Asks(), 1);
  Engine().RunFor(1.0);
  EXPECT_EQ(Seen(), First()) << "counter, text and picture wait for the advert";
  CloseInterstitial();
  EXPECT_EQ(Seen(), Second());
}

TEST_F(ModDescriptionWindowTest, TwoQuickTapsOnNextEndOnPageOneBoundForPageOne) {
  OpenOnPageOne();
  NextCallAsks(true);
  Tap(kNext);
  ClickUnderTheAdvert(kNext);
  EXPECT_EQ(Seen(), Second()) << "the second tap did not wait";
  CloseInterstitial();
  EXPECT_EQ(Seen(), First()) << "1 -> 2 -> 1";
  // Bound for page 1: back leads to the screenshots.
  Tap(kBack);
  EXPECT_TRUE(WaitUntilLoaded("Screenshots"));
}

TEST_F(ModDescriptionWindowTest, TwoQuickTapsOnBackLeaveCounterZeroWhereBothButtonsLeadToPageOne) {
  const char* buttons[] = {kNext, kBack};
  for (const char* button : buttons) {
    SCOPED_TRACE(button);
    DoubleBackFromPageTwo();
    EXPECT_EQ(Seen(), (Page{0, Translated(record_->SecondDescription()), false}))
        << "the second page's text, the picture hidden";
    Tap(button);
    EXPECT_EQ(Seen(), First());
    EXPECT_TRUE(Loaded("ModInfo"));
  }
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ModDescriptionWindowTest, MissingRecordsAreClearErrors) {
  Open("ModInfo", SceneLoadMode::Single);
  window_ = WindowIn<ModDescriptionWindow>("ModInfo");
  EXPECT_THROW(window_->Initialize(nullptr), std::invalid_argument);
  EXPECT_EQ(window_->Counter(), 0);
  EXPECT_EQ(Asks(), 0);

  // A launch window that never got a record hands none back: the description says so.
  Open("ModLaunch", SceneLoadMode::Single);
  WaitForPopIn();
  TapOn("Rate", "Canvas/Dialog/CloseButton");
  ASSERT_TRUE(WaitUntilUnloaded("Rate"));
  TapOn("ModLaunch", "Canvas/Header/BackButton");
  ASSERT_TRUE(WaitUntilLoaded("ModInfo"));
  EXPECT_EQ(CountLog("ModDescriptionWindow::Initialize was given no mod record"), 1);
  EXPECT_EQ(WindowIn<ModDescriptionWindow>("ModInfo")->Counter(), 0);
}
