/*
 * Drives an ISController on a scene object against the fixture's simulated SDK and checks both
 * directions of traffic. Going out, controller methods must leave exact call strings, in order, in
 * the SDK's record. Coming in, SDK notifications are raised directly or produced by running engine
 * time, and must turn into log lines, new load requests and the controller's own callback lists.
 * The call record and the captured log are shared and keep growing, so tests clear them just
 * before the step they measure. Tests that depend on subscribed notification handlers call
 * Initialize first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdvertFixture.h"
#include "ads/BannerProperties.h"
#include "ads/ISController.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

using namespace Quennet::Ads;
using namespace platform::adsdk;
using platform::log::Level;
using Calls = std::vector<std::string>;

namespace {

class ISControllerTest : public testsupport::AdsTest {
 protected:
  // Initialize is left to the tests, because some check what happens before it, while it fails or
  // while the SDK is still starting.
  ISControllerTest() { controller_ = &platform::Object::Create("Controller", UiScene()).AddComponent<ISController>(); }
  // Runs engine time for the whole start-up delay, so the SDK has reported back before a test goes
  // on. Clearing both records afterwards keeps start-up calls and log lines out of the exact
  // comparisons that follow; the subscriptions stay.
  void Initialize(BannerProperties banner = {BannerSize::Banner, BannerPosition::TopCenter}) {
    controller_->Initialize(banner);
    Engine().RunFor(sdk_.Settings().initDelaySeconds);
    sdk_.ClearCalls();
    platform::log::ClearCaptured();
  }
  // Handlers per notification, besides the fixture's journal.
  std::vector<std::size_t> HandlerCounts() {
    std::vector<std::size_t> counts = {sdk_.InitializationCompleted().HandlerCount(), sdk_.BannerLoaded().HandlerCount(),
            sdk_.BannerLoadFailed().HandlerCount(), sdk_.BannerClicked().HandlerCount(),
            sdk_.BannerScreenPresented().HandlerCount(), sdk_.BannerScreenDismissed().HandlerCount(),
            sdk_.BannerLeftApplication().HandlerCount(), sdk_.InterstitialReady().HandlerCount(),
            sdk_.InterstitialLoadFailed().HandlerCount(), sdk_.InterstitialShowSucceeded().HandlerCount(),
            sdk_.InterstitialShowFailed().HandlerCount(), sdk_.InterstitialClicked().HandlerCount(),
            sdk_.InterstitialOpened().HandlerCount(), sdk_.InterstitialClosed().HandlerCount(),
            sdk_.RewardedVideoOpened().HandlerCount(), sdk_.RewardedVideoClicked().HandlerCount(),
            sdk_.RewardedVideoClosed().HandlerCount(), sdk_.RewardedVideoAvailabilityChanged().HandlerCount(),
            sdk_.RewardedVideoStarted().HandlerCount(), sdk_.RewardedVideoEnded().HandlerCount(),
            sdk_.RewardedVideoRewarded().HandlerCount(), sdk_.RewardedVideoShowFailed().HandlerCount()};
    // The fixture's journal holds one handler on each of these 22 notifications. Taking it off
    // leaves the controller's share: 0 means not subscribed, 1 subscribed once, and 2 would mean
    // the same notification is handled twice.
    for (auto& count : counts) --count;
    return counts;
  }
  // Adds `handler` to one of the controller's lists the way the facade does.
  void AddTo(HandlerList (IMediationController::*get)() const, void (IMediationController::*set)(HandlerList),
             std::function<void()> handler) {
    // The getter returns the list by value, so adding to it changes only this copy. Handing the
    // copy back through the setter makes it take effect, and handlers that were already in the
    // list are kept.
    HandlerList list = (controller_->*get)();
    list.Add(std::move(handler));
    (controller_->*set)(list);
  }

  ISController* controller_;
};

TEST_F(ISControllerTest, BannerProperties_HoldTheFixedNumbers) {
  BannerProperties big(BannerSize::MediumRectangle, BannerPosition::TopRight);
  EXPECT_EQ(static_cast<std::int32_t>(big.Size), 5);
  EXPECT_EQ(static_cast<std::int32_t>(big.Position), 2);
  // A default-constructed value has size 0, which is one of the sizes that BannerOutsideTheTables
  // expects to be refused.
  BannerProperties never;
  EXPECT_EQ(static_cast<std::int32_t>(never.Size), 0);
  EXPECT_EQ(static_cast<std::int32_t>(never.Position), 0);
  EXPECT_EQ(static_cast<std::int32_t>(BannerPosition::Undefined), 7);
  EXPECT_EQ(static_cast<std::int32_t>(BannerSize::ThinBanner), 7);
}

// The mapping loses detail on purpose: seven sizes share four SDK names, and left, centre and
// right all fall together into top or bottom. For example, {Leaderboard, BottomLeft} must give
// LoadBanner(large, bottom). Undefined is a valid position here and counts as top.
TEST_F(ISControllerTest, Tables_MapEverySizeAndPositionOntoTheSdk) {
  const std::pair<BannerSize, const char*> sizes[] = {
      {BannerSize::Banner, "standard"},        {BannerSize::ThinBanner, "standard"},
      {BannerSize::AdaptiveBanner, "large"},   {BannerSize::AdaptiveFullWidth, "large"},
      {BannerSize::Leaderboard, "large"},      {BannerSize::MediumRectangle, "rectangle"},
      {BannerSize::SmartBanner, "smart"}};
  const std::pair<BannerPosition, const char*> positions[] = {
      {BannerPosition::TopCenter, "top"},       {BannerPosition::TopLeft, "top"},
      {BannerPosition::TopRight, "top"},        {BannerPosition::BottomCenter, "bottom"},
      {BannerPosition::BottomLeft, "bottom"},   {BannerPosition::BottomRight, "bottom"},
      {BannerPosition::Undefined, "top"}};
  Initialize();
  // One value varies while the other stays fixed, so a mismatch points at a single table. The
  // record is cleared each round because the comparison covers all calls: one load, then one
  // display, and nothing else.
  for (const auto& [size, expected] : sizes) {
    sdk_.ClearCalls();
    controller_->ChangeBannerAppearance({size, BannerPosition::BottomLeft});
    EXPECT_EQ(sdk_.Calls(), (Calls{std::string("LoadBanner(") + expected + ", bottom)", "DisplayBanner"}))
        << static_cast<int>(size);
  }
  for (const auto& [position, expected] : positions) {
    sdk_.ClearCalls();
    controller_->ChangeBannerAppearance({BannerSize::SmartBanner, position});
    EXPECT_EQ(sdk_.Calls(), (Calls{std::string("LoadBanner(smart, ") + expected + ")", "DisplayBanner"}))
        << static_cast<int>(position);
  }
}

TEST_F(ISControllerTest, BannerOutsideTheTables_FailsNamingTheValueBeforeTheSdkIsCalled) {
  struct Case {
    BannerProperties banner;
    const char* message;
  };
  // Size 0 is the unset value and 8 lies one past ThinBanner, which is 7. Position 6 is a gap just
  // below Undefined, which is 7, so a plain upper-bound check would let it through.
  const Case cases[] = {
      {{BannerSize{0}, BannerPosition::TopCenter}, "BannerSize 0 has no SDK banner size"},
      {{BannerSize{8}, BannerPosition::TopCenter}, "BannerSize 8 has no SDK banner size"},
      {{BannerSize::Banner, BannerPosition{6}}, "BannerPosition 6 has no SDK banner position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      // Both values have to be looked up before anything is subscribed or sent. A failed
      // Initialize therefore leaves no SDK calls and no handlers, and the same controller can be
      // tried with the next case and still be initialised properly after the loop.
      controller_->Initialize(c.banner);
      ADD_FAILURE() << "no error";
    } catch (const platform::KeyNotFound& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_TRUE(sdk_.Calls().empty());
    EXPECT_EQ(HandlerCounts(), std::vector<std::size_t>(22, 0));
  }

  Initialize();
  for (const Case& c : cases) {
    // On a running controller the lookup must fail before the banner subscriptions are touched. If
    // they were removed first, the exception would leave the banner counts at 0 and later banner
    // notifications would go unheard.
    EXPECT_THROW(controller_->ChangeBannerAppearance(c.banner), platform::KeyNotFound);
    EXPECT_TRUE(sdk_.Calls().empty());
    EXPECT_EQ(HandlerCounts(), std::vector<std::size_t>(22, 1)) << "the banner handlers stay subscribed";
  }
}

TEST_F(ISControllerTest, Initialize_InitialisesTheSdkLoadsTheBannerAndOrdersAdverts) {
  // Calls the controller directly instead of the fixture's Initialize, since that one would run
  // the clock and clear the very calls compared here. No time passes, so the banner and both
  // adverts are requested while the SDK is still initialising.
  controller_->Initialize({BannerSize::Banner, BannerPosition::TopCenter});
  EXPECT_EQ(sdk_.Calls(), (Calls{"Init(interstitial, banner, rewardedVideo)", "LoadBanner(standard, top)",
                                 "LoadInterstitial", "LoadRewardedVideo"}));
  EXPECT_EQ(sdk_.GetInitState(), MediationSdk::InitState::Initialising) << "the build's key is accepted";
  EXPECT_EQ(HandlerCounts(), std::vector<std::size_t>(22, 1));
  // Searches the complete captured log, so printing the key inside any message during
  // initialisation fails the test.
  for (const auto& line : platform::log::Captured())
    EXPECT_EQ(line.text.find(ISController::MediationKey), std::string::npos) << line.text;
}

TEST_F(ISControllerTest, InitializationCompleted_IsRaisedOnlyAfterTheSdkReports) {
  // Each raise adds one entry telling whether the log line was already there. A single {true} thus
  // proves both the order, log before callback, and that the callback ran once.
  std::vector<bool> loggedFirst;
  AddTo(&IMediationController::InitializationCompleted, &IMediationController::SetInitializationCompleted,
        [&] { loggedFirst.push_back(platform::log::Contains("SDK initialized")); });
  controller_->Initialize({BannerSize::Banner, BannerPosition::TopCenter});
  // Stops 0.1 seconds short of the delay to show that the callback waits for the SDK's report and
  // is not raised by Initialize itself.
  Engine().RunFor(sdk_.Settings().initDelaySeconds - 0.1);
  EXPECT_TRUE(loggedFirst.empty());
  // Drops the calls made by Initialize, so index 0 below is the first call made in answer to the
  // SDK's report. Later entries are left open, hence the check for at least two.
  sdk_.ClearCalls();
  Engine().RunFor(0.1);
  EXPECT_EQ(loggedFirst, std::vector<bool>{true});
  ASSERT_GE(sdk_.Calls().size(), 2u);
  EXPECT_EQ(sdk_.Calls()[0], "ValidateIntegration");
  EXPECT_EQ(sdk_.Calls()[1], "LoadInterstitial");
  Engine().RunFor(5);
  EXPECT_EQ(loggedFirst.size(), 1u);
}

TEST_F(ISControllerTest, Notifications_AreLoggedWithTheirTextsAndLevels) {
  const AdInfo info{"banner", "simulated", "banner-9", "large"};
  const AdError error{1001, "No fill"};
  const std::string infoText = "{adUnit: banner, adNetwork: simulated, instanceId: banner-9, adSize: large}";
  struct Case {
    std::function<void()> fire;
    Level level;
    std::string text;
  };
  // Raising the SDK's events directly needs no loaded or visible advert. The four failures are
  // warnings and the rest are information. Three failures print code and description side by side,
  // while the rewarded show failure prints them in braces.
  const std::vector<Case> cases = {
      {[&] { sdk_.BannerLoaded().Raise(info); }, Level::Info, "Banner is loaded " + infoText},
      {[&] { sdk_.BannerLoadFailed().Raise(error); }, Level::Warning, "Banner is failed to load 1001 No fill"},
      {[&] { sdk_.BannerClicked().Raise(info); }, Level::Info, "Banner is being clicked " + infoText},
      {[&] { sdk_.BannerScreenPresented().Raise(info); }, Level::Info, "banner screen presented " + infoText},
      {[&] { sdk_.BannerScreenDismissed().Raise(info); }, Level::Info, "banner screen dismissed " + infoText},
      {[&] { sdk_.BannerLeftApplication().Raise(info); }, Level::Info, "banner left app " + infoText},
      {[&] { sdk_.InterstitialReady().Raise(); }, Level::Info, "Interstitial is ready"},
      {[&] { sdk_.InterstitialLoadFailed().Raise(error); }, Level::Warning, "Interstitial is failed to load 1001 No fill"},
      {[&] { sdk_.InterstitialShowSucceeded().Raise(); }, Level::Info, "Interstitial is shown"},
      {[&] { sdk_.InterstitialShowFailed().Raise(error); }, Level::Warning, "Interstitial is failed to show 1001 No fill"},
      {[&] { sdk_.InterstitialClicked().Raise(); }, Level::Info, "Interstitial is being clicked"},
      {[&] { sdk_.InterstitialOpened().Raise(); }, Level::Info, "interstitial opened"},
      {[&] { sdk_.InterstitialClosed().Raise(); }, Level::Info, "Interstitial is Closed"},
      {[&] { sdk_.RewardedVideoOpened().Raise(); }, Level::Info, "Rewarded opened"},
      {[&] { sdk_.RewardedVideoClicked().Raise(Placement{}); }, Level::Info, "Rewarded clicked"},
      {[&] { sdk_.RewardedVideoClosed().Raise(); }, Level::Info, "Rewarded closed"},
      {[&] { sdk_.RewardedVideoStarted().Raise(); }, Level::Info, "Rewarded start"},
      {[&] { sdk_.RewardedVideoEnded().Raise(); }, Level::Info, "Rewarded is ended"},
      {[&] { sdk_.RewardedVideoRewarded().Raise(Placement{}); }, Level::Info, "Rewarded is completed"},
      {[&] { sdk_.RewardedVideoShowFailed().Raise(error); }, Level::Warning,
       "Rewarded is failed to show because of {code: 1001, description: No fill}"},
  };
  Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::log::ClearCaptured();
    c.fire();
    auto lines = platform::log::Captured();
    // Exactly one line is allowed, so a second subscription or an extra message from the same
    // handler fails here as well.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.text);
    EXPECT_EQ(lines[0].level, c.level);
  }
  platform::log::ClearCaptured();
  // The controller does subscribe to this notification, as the count of 22 shows, but must handle
  // it without logging.
  sdk_.RewardedVideoAvailabilityChanged().Raise(true);
  EXPECT_TRUE(platform::log::Captured().empty());
}

TEST_F(ISControllerTest, Notifications_RaiseTheirCallbackLists) {
  using Get = HandlerList (IMediationController::*)() const;
  using Set = void (IMediationController::*)(HandlerList);
  // Pairs each list's getter with its setter, as AddTo needs both.
  struct List {
    const char* name;
    Get get;
    Set set;
  };
  const List lists[] = {
      {"InterstitialOpened", &IMediationController::InterstitialOpened, &IMediationController::SetInterstitialOpened},
      {"InterstitialShowFailed", &IMediationController::InterstitialShowFailed,
       &IMediationController::SetInterstitialShowFailed},
      {"InterstitialClosed", &IMediationController::InterstitialClosed, &IMediationController::SetInterstitialClosed},
      {"RewardedShown", &IMediationController::RewardedShown, &IMediationController::SetRewardedShown},
      {"RewardedShowFailed", &IMediationController::RewardedShowFailed, &IMediationController::SetRewardedShowFailed},
      {"RewardedCompleted", &IMediationController::RewardedCompleted, &IMediationController::SetRewardedCompleted},
      {"RewardedClosed", &IMediationController::RewardedClosed, &IMediationController::SetRewardedClosed},
  };
  Initialize();
  std::vector<std::string> raised;
  // The name is copied into the handler because the handler runs after the loop variable has gone.
  // The handlers are added after Initialize, so the controller has to use the lists as they stand
  // when a notification arrives.
  for (const List& list : lists) AddTo(list.get, list.set, [&raised, name = list.name] { raised.push_back(name); });

  const AdError error{1005, "The advert could not be shown"};
  sdk_.InterstitialOpened().Raise();
  sdk_.InterstitialShowFailed().Raise(error);
  sdk_.InterstitialClosed().Raise();
  // RewardedShown hangs on the video's start, not on its opening, and RewardedCompleted on the
  // reward, not on the video's end. Opened and Ended are raised further down to show that they add
  // no entry.
  sdk_.RewardedVideoStarted().Raise();
  sdk_.RewardedVideoShowFailed().Raise(error);
  sdk_.RewardedVideoRewarded().Raise(Placement{});
  sdk_.RewardedVideoClosed().Raise();
  // These raise nothing.
  sdk_.InterstitialReady().Raise();
  sdk_.InterstitialShowSucceeded().Raise();
  sdk_.RewardedVideoOpened().Raise();
  sdk_.RewardedVideoEnded().Raise();
  EXPECT_EQ(raised, (Calls{"InterstitialOpened", "InterstitialShowFailed", "InterstitialClosed", "RewardedShown",
                           "RewardedShowFailed", "RewardedCompleted", "RewardedClosed"}));
}

TEST_F(ISControllerTest, InterstitialEnd_LogsAndReloadsBeforeItRaises) {
  Initialize();
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "show failed");
    // The probe refers to this round's `seen`, which is gone in the next round, so both lists are
    // emptied before a new probe is added.
    controller_->SetInterstitialClosed({});
    controller_->SetInterstitialShowFailed({});
    sdk_.SetReady(AdUnit::Interstitial, false);
    sdk_.ClearCalls();
    platform::log::ClearCaptured();
    std::vector<std::string> seen;
    // Records the latest log line and the latest SDK call at the moment the callback runs. Finding
    // the end message and LoadInterstitial there proves that both came before the raise.
    auto probe = [&] {
      seen.push_back(platform::log::Captured().empty() ? "" : platform::log::Captured().back().text);
      seen.push_back(sdk_.Calls().empty() ? "" : sdk_.Calls().back());
    };
    if (closed) {
      AddTo(&IMediationController::InterstitialClosed, &IMediationController::SetInterstitialClosed, probe);
      sdk_.InterstitialClosed().Raise();
    } else {
      AddTo(&IMediationController::InterstitialShowFailed, &IMediationController::SetInterstitialShowFailed, probe);
      sdk_.InterstitialShowFailed().Raise(AdError{1005, "The advert could not be shown"});
    }
    EXPECT_EQ(seen, (Calls{closed ? "Interstitial is Closed" : "Interstitial is failed to show 1005 The advert could not be shown",
                           "LoadInterstitial"}));
  }
}

TEST_F(ISControllerTest, RewardedClose_RaisesBeforeItReloads) {
  Initialize();
  sdk_.SetReady(AdUnit::RewardedVideo, false);
  std::vector<std::string> callsWhenRaised;
  // Copies the SDK's calls as they are during the callback. The order is the reverse of the
  // interstitial's: the record must still be empty at this point, and LoadRewardedVideo may appear
  // only afterwards.
  AddTo(&IMediationController::RewardedClosed, &IMediationController::SetRewardedClosed,
        [&] { callsWhenRaised = sdk_.Calls(); });
  sdk_.RewardedVideoClosed().Raise();
  EXPECT_TRUE(platform::log::Contains("Rewarded closed"));
  EXPECT_TRUE(callsWhenRaised.empty());
  EXPECT_EQ(sdk_.Calls(), Calls{"LoadRewardedVideo"});

  // With a video available nothing more is asked for.
  sdk_.ClearCalls();
  sdk_.SetReady(AdUnit::RewardedVideo, true);
  sdk_.RewardedVideoClosed().Raise();
  EXPECT_TRUE(sdk_.Calls().empty());
}

TEST_F(ISControllerTest, Shows_AskForTheNextAdvert) {
  Initialize();
  sdk_.SetReady(AdUnit::Interstitial, true);
  controller_->ShowInterstitial();
  // The next advert is requested within the same call as the show, without waiting for the current
  // one to close.
  EXPECT_EQ(sdk_.Calls(), (Calls{"ShowInterstitial", "LoadInterstitial"}));
  auto lines = platform::log::Captured();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "agent show interstitial");
  EXPECT_EQ(lines[1].text, "Show Interstitial");
  // Ends the interstitial and delivers its notifications before the rewarded part begins. Clearing
  // the calls after this, not before, keeps whatever the closing triggers out of the next
  // comparison.
  sdk_.CloseAdvert();
  sdk_.DeliverPending();

  sdk_.ClearCalls();
  sdk_.SetReady(AdUnit::RewardedVideo, true);
  controller_->ShowRewarded();
  EXPECT_EQ(sdk_.Calls(), (Calls{"ShowRewardedVideo", "LoadRewardedVideo"}));
}

TEST_F(ISControllerTest, IsReady_AnswersWhatTheSdkAnswers) {
  Initialize();
  for (bool interstitial : {false, true})
    for (bool rewarded : {false, true}) {
      sdk_.SetReady(AdUnit::Interstitial, interstitial);
      sdk_.SetReady(AdUnit::RewardedVideo, rewarded);
      EXPECT_EQ(controller_->IsReadyInterstitial(), interstitial);
      EXPECT_EQ(controller_->IsReadyRewarded(), rewarded);
    }
  // Also right after a rewarded advert: no interval holds interstitials back.
  controller_->ShowRewarded();
  // Both kinds are still ready from the loop's last round (true, true), so the rewarded show has a
  // video to play. Restarting the interval must then leave the interstitial's readiness unchanged.
  sdk_.CloseAdvert();
  Engine().RunFrame();
  controller_->RestartInterstitialInterval();
  EXPECT_EQ(controller_->IsReadyInterstitial(), sdk_.IsInterstitialReady());
  EXPECT_TRUE(controller_->IsReadyInterstitial());
}

TEST_F(ISControllerTest, ChangeBannerAppearance_KeepsEachBannerNotificationLoggedOnce) {
  Initialize();
  controller_->ChangeBannerAppearance({BannerSize::MediumRectangle, BannerPosition::TopRight});
  EXPECT_EQ(sdk_.Calls(), (Calls{"LoadBanner(rectangle, top)", "DisplayBanner"}));
  platform::log::ClearCaptured();
  // Lets the load finish, so the loaded notification arrives. The ending "adSize: rectangle}"
  // picks out the new banner, and a count of 2 would mean that changing the appearance had
  // subscribed the handlers again.
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  int loaded = 0;
  for (const auto& line : platform::log::Captured())
    loaded += line.text.starts_with("Banner is loaded {adUnit: banner") && line.text.ends_with("adSize: rectangle}");
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(sdk_.IsBannerShown());
}

TEST_F(ISControllerTest, Pause_IsPassedToTheSdk) {
  // Initialize is not called here, so pausing has to reach the SDK even before the controller is
  // initialised.
  Engine().ApplicationPause(true);
  Engine().ApplicationPause(false);
  EXPECT_EQ(sdk_.Calls(), (Calls{"SetPauseState(true)", "SetPauseState(false)"}));
}

TEST_F(ISControllerTest, Destroy_UnsubscribesEveryHandler) {
  Initialize();
  ASSERT_EQ(HandlerCounts(), std::vector<std::size_t>(22, 1));
  // The counts are read one frame after the destruction is requested. The SDK outlives the
  // controller, so a handler left behind would still be registered there.
  controller_->GetObject().Destroy();
  Engine().RunFrame();
  EXPECT_EQ(HandlerCounts(), std::vector<std::size_t>(22, 0));
}

}  // namespace
