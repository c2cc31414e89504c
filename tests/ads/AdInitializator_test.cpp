/*
 * Checks the advert facade against a simulated SDK: start-up, banners, interstitials and rewarded
 * adverts. A typical test builds the facade, initialises it, sets what the SDK has ready or will
 * fail, makes a request and calls Deliver so that the SDK's events arrive before the answer is
 * read. The evidence is the SDK's ordered call list, the captured log and the tasks' results. The
 * fixture's InitializeAds leaves the call list empty, which the exact comparisons after it rely
 * on, whereas facade_->InitializeAds leaves the start-up calls in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdvertFixture.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

using namespace Quennet::Ads;
using namespace platform::adsdk;
using Calls = std::vector<std::string>;

namespace {

class AdInitializatorTest : public testsupport::FacadeTest {
 protected:
  // Compares whole strings, so a call recorded with arguments has to be given with them.
  long Count(const std::string& call) const { return std::count(sdk_.Calls().begin(), sdk_.Calls().end(), call); }
  // The whole line has to match at Info level; a longer message containing the text doesn't count.
  bool InfoLogged(const std::string& text) const {
    for (const auto& line : platform::log::Captured())
      if (line.text == text && line.level == platform::log::Level::Info) return true;
    return false;
  }
  bool AnyErrorLogged() const {
    for (const auto& line : platform::log::Captured())
      if (line.level == platform::log::Level::Error) return true;
    return false;
  }
};

TEST_F(AdInitializatorTest, Created_RegistersFindsItsControllerAndOutlivesSceneChanges) {
  auto& facade = MakeFacade();
  EXPECT_EQ(&AdInitializator::Instance(), &facade);
  EXPECT_TRUE(facade.GetObject().GetScene().IsPersistent());
  // Creation alone attaches just the completion handler and leaves the SDK untouched.
  EXPECT_EQ(controller_->InitializationCompleted().Count(), 1u);
  EXPECT_EQ(controller_->InterstitialClosed().Count(), 0u) << "advert handlers wait for InitializeAds";
  EXPECT_TRUE(sdk_.Calls().empty());
}

TEST_F(AdInitializatorTest, WithoutAController_CreationFailsNamingWhatIsMissing) {
  WriteScene("Lonely", R"({"objects": [{"id": "ads", "name": "Ads", "components": [{"type": "AdInitializator"}]}]})");
  // The failure shows up in the log; OpenNow itself lets no exception out.
  Engine().Scenes().OpenNow("Lonely", platform::LoadSceneMode::Additive);
  EXPECT_TRUE(platform::log::Contains(
      "AdInitializator on \"Ads\" needs an IMediationController (ISController) on the same object"));
}

TEST_F(AdInitializatorTest, InitializeAds_InitialisesTheControllerShowsTheBannerAndSubscribes) {
  MakeFacade();
  facade_->InitializeAds();
  // Compared whole and in order: initialisation comes first, and the banner is loaded before it is
  // displayed.
  EXPECT_EQ(sdk_.Calls(), (Calls{"Init(interstitial, banner, rewardedVideo)", "LoadBanner(standard, top)",
                                 "LoadInterstitial", "LoadRewardedVideo", "DisplayBanner"}));
  // A count of exactly one would also give away a handler added twice.
  for (const HandlerList& list :
       {controller_->InterstitialOpened(), controller_->InterstitialShowFailed(), controller_->InterstitialClosed(),
        controller_->RewardedShown(), controller_->RewardedShowFailed(), controller_->RewardedCompleted(),
        controller_->RewardedClosed()})
    EXPECT_EQ(list.Count(), 1u);
  facade_->ShowBanner();  // as start-up does next
  // Start-up's own DisplayBanner is still in the list, so this call makes it two.
  EXPECT_EQ(Count("DisplayBanner"), 2);
}

TEST_F(AdInitializatorTest, InitializationCompleted_ReachesTheSceneListenersWhenTheSdkReports) {
  // The scene data wires the event to the listener's method, so the authored route is tested, not
  // a listener added in code.
  MakeFacade(R"("InitializationCompleted": [{"target": {"ref": "listener", "component": "Pinger"}, "method": "Ping"}])");
  facade_->InitializeAds();
  EXPECT_EQ(Listener().pings, 0) << "never from InitializeAds itself";
  // The SDK reports completion only after its delay, so the clock has to run first.
  Engine().RunFor(sdk_.Settings().initDelaySeconds);
  EXPECT_EQ(Listener().pings, 1);
  EXPECT_TRUE(InfoLogged("SDK initialized"));
}

TEST_F(AdInitializatorTest, ShowInterstitialAsync_NoneReady_AnswersNoAtOnceAndAsksForOne) {
  MakeFacade();
  InitializeAds();
  sdk_.SetReady(AdUnit::Interstitial, false);
  auto task = facade_->ShowInterstitialAsync();
  // No Deliver is needed: the answer is there when the call returns.
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(task.Result());
  EXPECT_TRUE(InfoLogged("FAILED TO SHOW INTERSTITIAL"));
  // The refusal itself asks for a load, so that a later request may find an advert ready.
  EXPECT_EQ(sdk_.Calls(), Calls{"LoadInterstitial"});
}

TEST_F(AdInitializatorTest, ShowInterstitialAsync_Ready_AnswersWhenTheAdvertEnds) {
  struct Case {
    const char* name;
    bool failShow;
    bool expected;
  };
  MakeFacade();
  InitializeAds();
  int ended = 0;
  facade_->InterstitialEnded.AddListener([&] { ++ended; });
  // Both cases run on one facade, so the counter and the recorded calls start afresh each round.
  for (const Case& c : {Case{"closed", false, true}, Case{"failed to show", true, false}}) {
    SCOPED_TRACE(c.name);
    Clear();
    ended = 0;
    sdk_.SetReady(AdUnit::Interstitial, true);
    sdk_.ForceShowFailure(AdUnit::Interstitial, c.failShow);
    auto task = facade_->ShowInterstitialAsync();
    EXPECT_TRUE(InfoLogged("SHOWING INTERSTITIAL"));
    EXPECT_EQ(Count("ShowInterstitial"), 1);
    EXPECT_EQ(Count("HideBanner"), 0) << "the banner goes when the advert opens";
    // The first delivery brings the opening or the failure. A shown advert needs a close and a
    // second delivery before its task is done; a failed one has finished already.
    Deliver();
    EXPECT_EQ(Count("HideBanner"), c.failShow ? 0 : 1);
    if (!c.failShow) {
      EXPECT_FALSE(task.IsDone());
      sdk_.CloseAdvert();
      Deliver();
    }
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), c.expected);
    // InterstitialEnded fires once for either outcome, a failure included.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(sdk_.Calls().back(), "DisplayBanner") << "the banner comes back";
  }
}

TEST_F(AdInitializatorTest, ShowInterstitialAsync_ThroughTheSimulatedNetwork) {
  MakeFacade();
  facade_->InitializeAds();
  sdk_.SetAutoClose(true);
  // Waits out initialisation and then loading, so that the advert becomes ready by itself, without
  // SetReady.
  Engine().RunFor(sdk_.Settings().initDelaySeconds + sdk_.Settings().loadLatencySeconds);
  ASSERT_TRUE(facade_->GetComponent<ISController>()->IsReadyInterstitial());
  auto task = facade_->ShowInterstitialAsync();
  // The SDK closes the advert on its own here; the extra second is slack on top of the advert's
  // length.
  EXPECT_TRUE(Engine().RunUntil([&] { return task.IsDone(); }, sdk_.Settings().interstitialSeconds + 1));
  EXPECT_TRUE(task.Result());
  EXPECT_TRUE(platform::log::Contains("Interstitial is Closed"));
  EXPECT_TRUE(sdk_.IsBannerShown());
}

TEST_F(AdInitializatorTest, TryShowInterstitial_Off_AnswersFalseAndCallsBackAtOnce_EvenWhenReady) {
  MakeFacade();
  InitializeAds();
  sdk_.SetReady(AdUnit::Interstitial, true);
  int callbacks = 0;
  // The callback runs although nothing is shown, so a caller that continues from it isn't left
  // waiting.
  EXPECT_FALSE(facade_->TryShowInterstitial([&] { ++callbacks; }));
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(sdk_.Calls().empty()) << "nothing to load while one is ready";
  sdk_.SetReady(AdUnit::Interstitial, false);
  EXPECT_FALSE(facade_->TryShowInterstitial()) << "without a callback";
  // Even when switched off, the request asks for a load once no advert is ready.
  EXPECT_EQ(sdk_.Calls(), Calls{"LoadInterstitial"});
}

TEST_F(AdInitializatorTest, TryShowInterstitial_On_ShowsAndCallsBackAtEveryEndUntilReplaced) {
  MakeFacade(R"("_showInterstitial": true)");
  InitializeAds();
  sdk_.SetReady(AdUnit::Interstitial, true);
  int callbacks = 0;
  EXPECT_TRUE(facade_->TryShowInterstitial([&] { ++callbacks; }));
  // Unlike ShowInterstitialAsync, this route hides the banner before the advert opens, and it
  // requests a load right after showing.
  EXPECT_EQ(sdk_.Calls(), (Calls{"HideBanner", "ShowInterstitial", "LoadInterstitial"}));
  Deliver();
  EXPECT_EQ(callbacks, 0);
  sdk_.CloseAdvert();
  Deliver();
  EXPECT_EQ(callbacks, 1);

  sdk_.SetReady(AdUnit::Interstitial, true);
  auto task = facade_->ShowInterstitialAsync();
  sdk_.CloseAdvert();
  Deliver();
  Deliver();
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(callbacks, 2) << "the stored callback hears later interstitials too";
}

TEST_F(AdInitializatorTest, ShowRewardedAsync_AnswersYesAtTheCloseWhetherOrNotRewarded) {
  struct Case {
    const char* name;
    bool ready;
    bool failShow;
    bool watch;
    bool expected;
  };
  // The last column is the task's answer, which tells that an advert was shown and closed, not
  // that a reward was earned; hence true for the one closed early.
  const Case cases[] = {
      {"none ready", false, false, false, false},
      {"watched", true, false, true, true},
      {"closed early", true, false, false, true},
      {"failed to show", true, true, false, false},
  };
  MakeFacade();
  InitializeAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk_.SetReady(AdUnit::RewardedVideo, c.ready);
    sdk_.ForceShowFailure(AdUnit::RewardedVideo, c.failShow);
    auto task = facade_->ShowRewardedAsync();
    // Nothing was shown, so there is no close to wait for and the round ends here.
    if (!c.ready) {
      ASSERT_TRUE(task.IsDone());
      EXPECT_FALSE(task.Result());
      continue;
    }
    Deliver();
    // Running for the advert's full length earns the reward; without it the close comes early.
    if (c.watch) Engine().RunFor(sdk_.Settings().rewardedSeconds);
    if (!c.failShow) {
      EXPECT_FALSE(task.IsDone()) << "no answer before the close";
    }
    // Runs after a failed show too, and that answer must still be false.
    sdk_.CloseAdvert();
    Deliver();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), c.expected);
  }
}

TEST_F(AdInitializatorTest, ShowRewarded_CallbackHearsYesOnlyForARewardBeforeTheClose) {
  struct Case {
    const char* name;
    bool ready;
    bool failShow;
    bool watch;
    // A list instead of a flag, so that a callback that never ran, ran twice or heard false can be
    // told apart.
    std::vector<bool> heard;
  };
  // Only a request with nothing ready hears false; an early close or a failed show leaves the
  // callback unheard, which is the empty list.
  const Case cases[] = {
      {"none ready", false, false, false, {false}},
      {"watched", true, false, true, {true}},
      {"closed early", true, false, false, {}},
      {"failed to show", true, true, false, {}},
  };
  MakeFacade();
  InitializeAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk_.SetReady(AdUnit::RewardedVideo, c.ready);
    sdk_.ForceShowFailure(AdUnit::RewardedVideo, c.failShow);
    std::vector<bool> heard;
    facade_->ShowRewarded([&](bool rewarded) { heard.push_back(rewarded); });
    Deliver();
    if (c.watch) Engine().RunFor(sdk_.Settings().rewardedSeconds);
    sdk_.CloseAdvert();
    Deliver();
    // A late reward report after the close reaches nobody.
    sdk_.RewardedVideoRewarded().Raise(Placement{});
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(AdInitializatorTest, ShowBannerOff_KeepsTheBannerHiddenExceptAfterARewardedAdvert) {
  MakeFacade(R"("_showBanner": false)");
  facade_->InitializeAds();
  EXPECT_EQ(Count("HideBanner"), 1);
  EXPECT_EQ(Count("DisplayBanner"), 0);
  // Lets the loads finish as well, in case a banner turns up only once it has loaded.
  Engine().RunFor(sdk_.Settings().initDelaySeconds + sdk_.Settings().loadLatencySeconds);
  EXPECT_FALSE(sdk_.IsBannerShown());
  Clear();

  // Asks for the banner although it is switched off; the zero count after the interstitial covers
  // this call too.
  facade_->ShowBanner();
  sdk_.SetReady(AdUnit::Interstitial, true);
  auto interstitial = facade_->ShowInterstitialAsync();
  sdk_.CloseAdvert();
  Deliver();
  Deliver();
  EXPECT_TRUE(interstitial.IsDone());
  EXPECT_EQ(Count("DisplayBanner"), 0);

  sdk_.SetReady(AdUnit::RewardedVideo, true);
  auto rewarded = facade_->ShowRewardedAsync();
  sdk_.CloseAdvert();
  Deliver();
  Deliver();
  EXPECT_TRUE(rewarded.IsDone());
  // The count was zero until here, so this one display comes from the rewarded advert.
  EXPECT_EQ(Count("DisplayBanner"), 1);
  EXPECT_TRUE(sdk_.IsBannerShown());
  facade_->HideBanner();
  EXPECT_FALSE(sdk_.IsBannerShown());
}

TEST_F(AdInitializatorTest, BigAndDefaultBanner_OnlyAfterInitialisation_WhateverShowBannerSays) {
  // Size 3 and Position 4 reach the SDK as smart and bottom, as the recorded call below shows.
  MakeFacade(R"("_showBanner": false, "_bannerProperties": {"Size": 3, "Position": 4})");
  facade_->ShowBigBanner();
  facade_->SetDefaultBanner();
  // Before initialisation neither call reaches the SDK.
  EXPECT_TRUE(sdk_.Calls().empty());

  facade_->InitializeAds();
  EXPECT_TRUE(Called("LoadBanner(smart, bottom)")) << "the authored banner";
  sdk_.ClearCalls();
  facade_->ShowBigBanner();
  // Switching banners means loading the other one and then displaying it, even with _showBanner
  // false.
  EXPECT_EQ(sdk_.Calls(), (Calls{"LoadBanner(rectangle, top)", "DisplayBanner"}));
  sdk_.ClearCalls();
  facade_->SetDefaultBanner();
  EXPECT_EQ(sdk_.Calls(), (Calls{"LoadBanner(smart, bottom)", "DisplayBanner"}));
}

TEST_F(AdInitializatorTest, QuickDoubleRequest_BothTasksAnswerYesAfterOneClose) {
  MakeFacade();
  InitializeAds();
  sdk_.SetReady(AdUnit::RewardedVideo, true);
  auto first = facade_->ShowRewardedAsync();
  auto second = facade_->ShowRewardedAsync();
  // The second request doesn't show another advert; it waits on the first one, and a single close
  // completes both tasks.
  EXPECT_EQ(Count("ShowRewardedVideo"), 1);
  Deliver();
  sdk_.CloseAdvert();
  Deliver();
  ASSERT_TRUE(first.IsDone() && second.IsDone());
  EXPECT_TRUE(first.Result());
  EXPECT_TRUE(second.Result());

  // Interstitials follow the same rule, here with the close made before anything was delivered.
  sdk_.SetReady(AdUnit::Interstitial, true);
  auto one = facade_->ShowInterstitialAsync();
  auto two = facade_->ShowInterstitialAsync();
  EXPECT_EQ(Count("ShowInterstitial"), 1);
  sdk_.CloseAdvert();
  Deliver();
  Deliver();
  ASSERT_TRUE(one.IsDone() && two.IsDone());
  EXPECT_TRUE(one.Result());
  EXPECT_TRUE(two.Result());
}

TEST_F(AdInitializatorTest, LateCloseOrFailureAfterANo_ChangesNothingAndFailsNothing) {
  MakeFacade();
  InitializeAds();
  sdk_.SetReady(AdUnit::Interstitial, false);
  sdk_.SetReady(AdUnit::RewardedVideo, false);
  auto interstitial = facade_->ShowInterstitialAsync();
  auto rewarded = facade_->ShowRewardedAsync();
  ASSERT_TRUE(interstitial.IsDone() && rewarded.IsDone());

  const AdError error{AdError::kShowFailed, "The advert could not be shown"};
  // The events are raised by hand, since no advert was opened that could cause them.
  sdk_.InterstitialClosed().Raise();
  sdk_.InterstitialShowFailed().Raise(error);
  sdk_.RewardedVideoClosed().Raise();
  sdk_.RewardedVideoShowFailed().Raise(error);
  EXPECT_FALSE(interstitial.Result());
  EXPECT_FALSE(rewarded.Result());
  // An ending that no request is waiting for must not surface as an error.
  EXPECT_FALSE(AnyErrorLogged());

  // The next request starts afresh.
  sdk_.SetReady(AdUnit::RewardedVideo, true);
  auto next = facade_->ShowRewardedAsync();
  // A late ending remembered from above would complete this task too early.
  EXPECT_FALSE(next.IsDone());
  sdk_.CloseAdvert();
  Deliver();
  Deliver();
  ASSERT_TRUE(next.IsDone());
  EXPECT_TRUE(next.Result());
}

TEST_F(AdInitializatorTest, Destroyed_RemovesEveryHandlerItAdded) {
  MakeFacade();
  InitializeAds();
  // Shared ownership keeps the controller alive after its object is destroyed, so its handler
  // lists can still be read.
  auto controller = facade_->GetObject().GetComponentShared<ISController>();
  facade_->GetObject().Destroy();
  // Gives the destruction a frame to be carried out before the counts are read.
  Engine().RunFrame();
  // InitializationCompleted is in the list because its handler was attached at creation, not by
  // InitializeAds.
  for (const HandlerList& list :
       {controller->InitializationCompleted(), controller->InterstitialOpened(), controller->InterstitialShowFailed(),
        controller->InterstitialClosed(), controller->RewardedShown(), controller->RewardedShowFailed(),
        controller->RewardedCompleted(), controller->RewardedClosed()})
    EXPECT_EQ(list.Count(), 0u);
  // With the facade gone, Instance has to throw, as a returned reference would dangle.
  EXPECT_THROW(AdInitializator::Instance(), platform::MissingObject);
}

}  // namespace
