/*
 * Exercises the simulated advert SDK on engine time: initialisation, loading, showing, rewards,
 * failures, pausing and the pacing of failed loads, then the subscription list that carries its
 * notifications. Calls change the SDK's state or queue work, and running frames carries the work
 * out and delivers the notifications, which the fixture's journal records in order. Tests
 * therefore alternate SDK calls with RunFrame or RunFor and compare the journal. Settings go in
 * through Configure, with fill and failure chances of 0 or 1 where the outcome must be certain.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"

using namespace platform;
using namespace platform::adsdk;
using Names = std::vector<std::string>;

namespace {

class MediationSdkTest : public testsupport::AdsTest {};

TEST_F(MediationSdkTest, Init_CompletesAfterItsDelayAndOnlyThenNotifies) {
  NetworkSettings settings;
  settings.initDelaySeconds = 2.0;
  sdk_.Configure(settings);

  sdk_.Init(kKey, kUnits);
  EXPECT_EQ(sdk_.GetInitState(), MediationSdk::InitState::Initialising);
  // Stops a tenth of a second short of the two-second delay, so an early completion would be
  // caught.
  Engine().RunFor(1.9);
  EXPECT_TRUE(journal_.Entries().empty());

  Engine().RunFor(0.1);
  EXPECT_EQ(journal_.Names(), Names{"InitializationCompleted"});
  EXPECT_EQ(sdk_.GetInitState(), MediationSdk::InitState::Ready);
  // Runs on past completion to show that the notification comes once.
  Engine().RunFor(3);
  EXPECT_EQ(journal_.Names(), Names{"InitializationCompleted"});
  // The recorded call lists the units and leaves the key out.
  EXPECT_EQ(sdk_.Calls(), Names{"Init(interstitial, banner, rewardedVideo)"});
}

TEST_F(MediationSdkTest, Init_MalformedKey_WarnsWithoutTheKeyAndNeverInitialises) {
  // Besides the empty key, these have eight and ten characters, then nine with capital letters, a
  // punctuation mark or a space.
  const char* keys[] = {"", "1234abcd", "1234abcdef", "1234ABCDE", "1234abcd!", "1234 abcd"};
  for (const char* key : keys) {
    SCOPED_TRACE(std::string("key \"") + key + "\"");
    log::ClearCaptured();
    journal_.Clear();
    sdk_.Init(key, kUnits);
    // After a failed Init a load is answered with error 1002. This differs from a load made before
    // Init, which waits in silence.
    sdk_.LoadInterstitial();
    sdk_.ValidateIntegration();
    Engine().RunFor(3);

    EXPECT_EQ(sdk_.GetInitState(), MediationSdk::InitState::Failed);
    EXPECT_TRUE(log::Contains("the application key is not valid"));
    EXPECT_TRUE(log::Contains("application key malformed"));
    // An empty string is found at position 0 of any text, so searching for one would fail on every
    // line.
    if (*key) {
      for (const auto& line : log::Captured()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
    }
    EXPECT_EQ(journal_.Entries(),
              Names{"InterstitialLoadFailed {code: 1002, description: The SDK is not initialised}"});
  }
  // A well-formed key after a failed one initialises.
  InitSdk();
}

TEST_F(MediationSdkTest, ValidateIntegration_LogsWhatItCheckedButNeverTheKey) {
  InitSdk();
  log::ClearCaptured();
  sdk_.ValidateIntegration();
  // Asserted, because the next line indexes the first captured entry.
  ASSERT_EQ(log::Captured().size(), 1u);
  const std::string line = log::Captured()[0].text;
  EXPECT_NE(line.find("application key well formed"), std::string::npos) << line;
  EXPECT_NE(line.find("interstitial, banner, rewardedVideo"), std::string::npos) << line;
  EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

TEST_F(MediationSdkTest, Interstitial_LoadReadyShowOpenedShownClosed_InThatOrder) {
  InitSdk();
  sdk_.LoadInterstitial();
  // The load is answered after its latency, not inside the call.
  EXPECT_FALSE(sdk_.IsInterstitialReady());
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  ASSERT_TRUE(sdk_.IsInterstitialReady());
  EXPECT_EQ(journal_.Names(), Names{"InterstitialReady"});

  sdk_.ShowInterstitial();
  EXPECT_FALSE(sdk_.IsInterstitialReady()) << "showing consumes the advert";
  EXPECT_EQ(journal_.Names(), Names{"InterstitialReady"}) << "nothing is delivered inside the call";
  Engine().RunFrame();
  EXPECT_EQ(journal_.Names(), (Names{"InterstitialReady", "InterstitialOpened", "InterstitialShowSucceeded"}));
  EXPECT_TRUE(sdk_.Overlay().IsAdvertShown());

  // Without auto-close it waits for its close button.
  Engine().RunFor(sdk_.Settings().interstitialSeconds + 1);
  EXPECT_TRUE(sdk_.IsCountdownOver());
  EXPECT_TRUE(sdk_.Overlay().IsCloseButtonShown());
  EXPECT_EQ(journal_.Names().size(), 3u);
  EXPECT_TRUE(sdk_.CloseAdvert());
  Engine().RunFrame();
  EXPECT_EQ(journal_.Names().back(), "InterstitialClosed");
  EXPECT_FALSE(sdk_.Overlay().IsAdvertShown());
  EXPECT_FALSE(sdk_.IsInterstitialReady()) << "not ready again until a new load has filled";
}

// What the SDK tells the engine's loop: when its step next has work, so an idle app may
// sleep until then and no longer.
TEST_F(MediationSdkTest, NextDue_IsTheTimeOfTheStepsNextWork) {
  // Infinity stands for no scheduled work: before Init, between loads, and while an advert waits
  // for its close button.
  constexpr double kNothing = std::numeric_limits<double>::infinity();
  EXPECT_EQ(sdk_.NextDue(), kNothing);
  sdk_.Init(kKey, kUnits);
  EXPECT_NEAR(sdk_.NextDue(), Engine().Now() + sdk_.Settings().initDelaySeconds, 1e-5);
  Engine().RunFor(sdk_.Settings().initDelaySeconds);
  // One more frame, so that work due at the very end of RunFor has been carried out before NextDue
  // is read.
  Engine().RunFrame();
  EXPECT_EQ(sdk_.NextDue(), kNothing);

  sdk_.LoadInterstitial();
  EXPECT_NEAR(sdk_.NextDue(), Engine().Now() + sdk_.Settings().loadLatencySeconds, 1e-5);
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  Engine().RunFrame();
  ASSERT_TRUE(sdk_.IsInterstitialReady());
  EXPECT_EQ(sdk_.NextDue(), kNothing);

  // Showing queues notifications (at once), then the countdown is due at each whole second.
  sdk_.ShowInterstitial();
  // A due time at or before now means the loop must not sleep, because notifications are waiting
  // for the next frame.
  EXPECT_LE(sdk_.NextDue(), Engine().Now());
  Engine().RunFrame();
  const double next = sdk_.NextDue();
  // The next countdown step lies strictly ahead but within one second. A time already past would
  // keep an idle app awake.
  EXPECT_GT(next, Engine().Now());
  EXPECT_LE(next, Engine().Now() + 1);
  Engine().RunFor(sdk_.Settings().interstitialSeconds + 1);
  ASSERT_TRUE(sdk_.IsCountdownOver());
  EXPECT_EQ(sdk_.NextDue(), kNothing);  // waits for its close button
}

TEST_F(MediationSdkTest, Rewarded_WatchedToTheEnd_RewardsBeforeItCloses) {
  InitSdk();
  // With auto-close on, the end of the countdown closes the advert without a tap.
  sdk_.SetAutoClose(true);
  sdk_.LoadRewardedVideo();
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  ASSERT_TRUE(sdk_.IsRewardedVideoAvailable());
  sdk_.ShowRewardedVideo();
  EXPECT_FALSE(sdk_.IsRewardedVideoAvailable());

  Engine().RunFor(sdk_.Settings().rewardedSeconds - 0.5);
  // Passing false leaves out the availability changes, which would otherwise sit among the steps
  // of the show.
  EXPECT_EQ(journal_.Names(false), (Names{"RewardedVideoOpened", "RewardedVideoStarted"}));
  Engine().RunFor(0.5);
  // The order matters to a listener: the reward arrives before the end and the close, so it can be
  // granted while the advert is still up.
  EXPECT_EQ(journal_.Names(false), (Names{"RewardedVideoOpened", "RewardedVideoStarted", "RewardedVideoRewarded",
                                          "RewardedVideoEnded", "RewardedVideoClosed"}));
  EXPECT_EQ(journal_.Entries()[0], "RewardedVideoAvailabilityChanged true");
  EXPECT_NE(std::find(journal_.Entries().begin(), journal_.Entries().end(),
                      "RewardedVideoRewarded {placement: DefaultRewardedVideo, reward: 1 Reward}"),
            journal_.Entries().end());
  EXPECT_FALSE(sdk_.AdvertOnScreen());
}

TEST_F(MediationSdkTest, Rewarded_ClosedBeforeItsCountdownEnds_ClosesWithoutTheReward) {
  InitSdk();
  sdk_.SetReady(AdUnit::RewardedVideo, true);
  sdk_.ShowRewardedVideo();
  Engine().RunFor(2);
  EXPECT_TRUE(sdk_.CloseAdvert());
  // Runs past the time the countdown would have ended, so a late reward would show up in the
  // journal.
  Engine().RunFor(sdk_.Settings().rewardedSeconds);
  EXPECT_EQ(journal_.Names(false), (Names{"RewardedVideoOpened", "RewardedVideoStarted", "RewardedVideoClosed"}));
  EXPECT_FALSE(sdk_.CloseAdvert()) << "nothing is on screen any more";
}

TEST_F(MediationSdkTest, Show_EndsWithShowFailed_WhenNothingIsReadyOrTheShowFails) {
  struct Case {
    const char* name;
    AdUnit unit;
    bool ready;
    // Makes the show itself fail although an advert is ready, which gives code 1005 instead of the
    // 1004 for having none.
    bool forceFailure;
    std::string expected;
  };
  const Case cases[] = {
      {"interstitial not ready", AdUnit::Interstitial, false, false,
       "InterstitialShowFailed {code: 1004, description: No interstitial is ready}"},
      {"interstitial fails", AdUnit::Interstitial, true, true,
       "InterstitialShowFailed {code: 1005, description: The advert could not be shown}"},
      {"rewarded not ready", AdUnit::RewardedVideo, false, false,
       "RewardedVideoShowFailed {code: 1004, description: No rewarded video is available}"},
      {"rewarded fails", AdUnit::RewardedVideo, true, true,
       "RewardedVideoShowFailed {code: 1005, description: The advert could not be shown}"},
  };
  InitSdk();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal_.Clear();
    // Readiness and forced failure are both set in each round, so nothing carries over from the
    // previous case.
    sdk_.SetReady(c.unit, c.ready);
    sdk_.ForceShowFailure(c.unit, c.forceFailure);
    c.unit == AdUnit::Interstitial ? sdk_.ShowInterstitial() : sdk_.ShowRewardedVideo();
    Engine().RunFrame();
    // Asserted before Entries().back(), which must not be called on an empty list.
    ASSERT_FALSE(journal_.Names(false).empty());
    EXPECT_EQ(journal_.Names(false).size(), 1u);
    EXPECT_EQ(journal_.Entries().back(), c.expected);
    EXPECT_FALSE(sdk_.AdvertOnScreen());
    // A failed show uses up the advert too: the cases that began ready end with none.
    EXPECT_FALSE(c.unit == AdUnit::Interstitial ? sdk_.IsInterstitialReady() : sdk_.IsRewardedVideoAvailable());
  }
}

TEST_F(MediationSdkTest, ShowFailure_ProbabilityOneFailsEveryShow) {
  NetworkSettings settings;
  settings.showFailure = 1;
  sdk_.Configure(settings);
  InitSdk();
  for (int i = 0; i < 5; ++i) {
    // Made ready in each round because a failed show consumes the advert. Without this, later
    // rounds would fail for having nothing ready, under the same notification name.
    sdk_.SetReady(AdUnit::Interstitial, true);
    sdk_.ShowInterstitial();
    Engine().RunFrame();
  }
  EXPECT_EQ(journal_.Names(), Names(5, "InterstitialShowFailed"));
}

TEST_F(MediationSdkTest, FillZero_NeverBecomesReady) {
  NetworkSettings settings;
  settings.interstitialFill = settings.rewardedFill = settings.bannerFill = 0;
  settings.failedLoadDelaySeconds = 0;  // no pacing: every load is answered after the latency
  sdk_.Configure(settings);
  InitSdk();
  // Reload on every failure, as the app's controller does.
  int failures = 0;
  sdk_.InterstitialLoadFailed().Subscribe([&](const AdError& error) {
    EXPECT_EQ(error.code, AdError::kNoFill);
    ++failures;
    // Asks again from inside the handler, so one failure leads to the next for the whole run.
    sdk_.LoadInterstitial();
  });
  sdk_.LoadInterstitial();
  sdk_.LoadRewardedVideo();
  sdk_.LoadBanner(AdSize::Standard, AdPosition::Top);
  Engine().RunFor(10);

  EXPECT_FALSE(sdk_.IsInterstitialReady());
  EXPECT_FALSE(sdk_.IsRewardedVideoAvailable());
  EXPECT_FALSE(sdk_.LoadedBannerSize());
  EXPECT_FALSE(sdk_.IsBannerShown());
  // At the default latency of 0.5 s, ten seconds have room for about 20 failures; 15 leaves slack
  // for answers that land on frame boundaries.
  EXPECT_GE(failures, 15) << "a failure every load latency";
  // An unfilled rewarded load is not announced, so just the interstitial and banner failures may
  // appear.
  for (const auto& name : journal_.Names())
    EXPECT_TRUE(name == "InterstitialLoadFailed" || name == "BannerLoadFailed") << name;
}

TEST_F(MediationSdkTest, SameSeed_GivesTheSameSequence) {
  // Each of 40 loads fills or fails at fill 0.5; the outcome string is the sequence.
  auto outcomes = [&](std::uint32_t seed) {
    NetworkSettings settings;
    settings.interstitialFill = 0.5;
    // With no latency and no pacing, a single frame answers each load, and one failure does not
    // hold back the next.
    settings.loadLatencySeconds = 0;
    settings.failedLoadDelaySeconds = 0;
    sdk_.Configure(settings);
    // Seeding again restarts the random sequence, so a run does not depend on the draws made
    // before it.
    sdk_.SetSeed(seed);
    std::string sequence;
    for (int i = 0; i < 40; ++i) {
      sdk_.LoadInterstitial();
      Engine().RunFrame();
      sequence += sdk_.IsInterstitialReady() ? 'R' : 'F';
      // Drops a filled advert, so the next letter reports the next load and not this one.
      sdk_.SetReady(AdUnit::Interstitial, false);
    }
    return sequence;
  };
  InitSdk();
  const std::string first = outcomes(7);
  EXPECT_EQ(outcomes(7), first);
  EXPECT_NE(outcomes(8), first);
  // Both letters must occur; a source stuck on one outcome would repeat itself for the same seed
  // as well.
  EXPECT_NE(first.find('R'), std::string::npos);
  EXPECT_NE(first.find('F'), std::string::npos);
}

TEST_F(MediationSdkTest, RandomSource_DependsOnlyOnTheStandardTwister) {
  // 3499211612 is the first output of the standard 32-bit twister for seed 5489.
  RandomSource random(5489);
  // Dividing by 2^32 maps the 32-bit output into the range from 0 up to but not including 1, here
  // about 0.8147. Comparing with a known output pins the sequence, so seeded runs agree across
  // standard libraries.
  EXPECT_DOUBLE_EQ(random.NextUnit(), 3499211612.0 / 4294967296.0);
  // Chances of 0 and 1 must be certain outcomes, as tests here use them to force a fill or a
  // failure.
  EXPECT_FALSE(RandomSource(1).Chance(0));
  EXPECT_TRUE(RandomSource(1).Chance(1));
}

TEST_F(MediationSdkTest, Loads_WaitForInitialisation) {
  sdk_.LoadBanner(AdSize::Rectangle, AdPosition::Bottom);
  sdk_.LoadInterstitial();
  Engine().RunFor(3);
  EXPECT_TRUE(journal_.Entries().empty());

  sdk_.Init(kKey, kUnits);
  // The latency starts to count once initialisation is done, so the wait is the sum of the two.
  Engine().RunFor(sdk_.Settings().initDelaySeconds + sdk_.Settings().loadLatencySeconds);
  // The held loads are answered in the order they were requested, banner first.
  EXPECT_EQ(journal_.Names(), (Names{"InitializationCompleted", "BannerLoaded", "InterstitialReady"}));
  EXPECT_EQ(journal_.Entries()[1],
            "BannerLoaded {adUnit: banner, adNetwork: simulated, instanceId: banner-1, adSize: rectangle}");
}

TEST_F(MediationSdkTest, Banner_ShowsOnceLoadedUnlessHidden_AndAReplacementWaitsForItsFill) {
  InitSdk();
  sdk_.LoadBanner(AdSize::Standard, AdPosition::Top);
  EXPECT_FALSE(sdk_.IsBannerShown());
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  EXPECT_TRUE(sdk_.IsBannerShown());

  sdk_.HideBanner();
  EXPECT_FALSE(sdk_.IsBannerShown());
  // A new load does not undo HideBanner; it takes DisplayBanner to bring the banner back, and it
  // then shows the newly loaded one.
  sdk_.LoadBanner(AdSize::Smart, AdPosition::Bottom);
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  EXPECT_FALSE(sdk_.IsBannerShown()) << "a hidden banner stays hidden when a new one loads";
  sdk_.DisplayBanner();
  EXPECT_TRUE(sdk_.IsBannerShown());
  EXPECT_EQ(sdk_.LoadedBannerSize(), AdSize::Smart);

  sdk_.LoadBanner(AdSize::Large, AdPosition::Top);
  // A single frame is shorter than the latency, so the replacement is still on its way.
  Engine().RunFrame();
  EXPECT_EQ(sdk_.LoadedBannerSize(), AdSize::Smart) << "the old banner stays until the new one fills";
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  EXPECT_EQ(sdk_.LoadedBannerSize(), AdSize::Large);
  EXPECT_EQ(sdk_.LoadedBannerPosition(), AdPosition::Top);
}

TEST_F(MediationSdkTest, ForceFill_MakesReadyAtOnceOrDropsTheAdvert) {
  InitSdk();
  sdk_.ForceFill(AdUnit::Interstitial, true);
  sdk_.ForceFill(AdUnit::RewardedVideo, true);
  EXPECT_TRUE(sdk_.IsInterstitialReady());
  EXPECT_TRUE(sdk_.IsRewardedVideoAvailable());
  // The ready state changes inside the call, while the notifications wait for the next frame.
  EXPECT_TRUE(journal_.Entries().empty());
  Engine().RunFrame();
  EXPECT_EQ(journal_.Entries(), (Names{"InterstitialReady", "RewardedVideoAvailabilityChanged true"}));

  journal_.Clear();
  sdk_.ForceFill(AdUnit::Interstitial, false);
  sdk_.ForceFill(AdUnit::RewardedVideo, false);
  EXPECT_FALSE(sdk_.IsInterstitialReady());
  EXPECT_FALSE(sdk_.IsRewardedVideoAvailable());
  // The forced lack of fill also applies to later loads, so this one fails. Dropping the ready
  // interstitial was itself silent, unlike the rewarded video, whose availability change is
  // reported.
  sdk_.LoadInterstitial();
  Engine().RunFor(sdk_.Settings().loadLatencySeconds);
  EXPECT_EQ(journal_.Names(), (Names{"RewardedVideoAvailabilityChanged", "InterstitialLoadFailed"}));
}

TEST_F(MediationSdkTest, Pause_HoldsTheCountdown) {
  InitSdk();
  sdk_.SetReady(AdUnit::RewardedVideo, true);
  sdk_.ShowRewardedVideo();
  Engine().RunFor(5);
  sdk_.SetPauseState(true);
  // Much longer than what was left of the countdown, so time counted during the pause would have
  // ended it.
  Engine().RunFor(20);
  EXPECT_FALSE(sdk_.IsCountdownOver());
  sdk_.SetPauseState(false);
  // Five seconds ran before the pause, so this stops 0.1 s short of the end and the next step
  // crosses it.
  Engine().RunFor(sdk_.Settings().rewardedSeconds - 5 - 0.1);
  EXPECT_FALSE(sdk_.IsCountdownOver());
  Engine().RunFor(0.1);
  EXPECT_TRUE(sdk_.IsCountdownOver());
  EXPECT_TRUE(sdk_.IsPaused() == false);
}

TEST_F(MediationSdkTest, Delivery_NotificationsThatHandlersCauseGoOutNextFrame) {
  InitSdk();
  sdk_.SetReady(AdUnit::Interstitial, true);
  sdk_.InterstitialReady().Subscribe([&] { sdk_.ShowInterstitial(); });
  // SetReady left an advert ready, so it is dropped first; forcing the fill then makes it newly
  // ready.
  sdk_.ForceFill(AdUnit::Interstitial, false);
  sdk_.ForceFill(AdUnit::Interstitial, true);  // queues one ready notification
  Engine().RunFrame();
  // The handler's show ran during this delivery, yet its notifications went to a new queue.
  // Handlers that trigger each other therefore take a frame per step and can't keep one frame from
  // ending.
  EXPECT_EQ(journal_.Names(), Names{"InterstitialReady"});
  Engine().RunFrame();
  EXPECT_EQ(journal_.Names(), (Names{"InterstitialReady", "InterstitialOpened", "InterstitialShowSucceeded"}));
}

// ---- the subscription list ---------------------------------------------------------------

struct Listener : platform::ConnectionOwner {
  // Counts calls without a payload, while payloads keeps the received values in order.
  int calls = 0;
  std::vector<int> payloads;
  void OnPlain() { ++calls; }
  void OnValue(const int& value) { payloads.push_back(value); }
  // The text is what the test looks for in the log once the exception has been caught.
  void Throw() { throw std::runtime_error("handler broke"); }
};

TEST_F(MediationSdkTest, Notification_UnsubscribesExactlyTheSubscribedHandler) {
  Notification<> plain;
  Listener a, b;
  plain.Subscribe(&a, &Listener::OnPlain);
  plain.Subscribe(&b, &Listener::OnPlain);
  plain.Subscribe(&a, &Listener::OnPlain);
  // Removes a single subscription although the same owner and method were added twice.
  plain.Unsubscribe(&a, &Listener::OnPlain);
  // The owner is subscribed but with another method, so both must match for a removal; b's OnPlain
  // stays.
  plain.Unsubscribe(&b, &Listener::Throw);  // never subscribed: nothing happens
  plain.Raise();
  EXPECT_EQ(a.calls, 1) << "one of a's two subscriptions remains";
  EXPECT_EQ(b.calls, 1);

  Notification<int> valued;
  valued.Subscribe(&a, &Listener::OnValue);
  valued.Raise(3);
  valued.Unsubscribe(&a, &Listener::OnValue);
  valued.Raise(4);
  EXPECT_EQ(a.payloads, std::vector<int>{3});
}

TEST_F(MediationSdkTest, Notification_AThrowingHandlerIsLoggedAndTheOthersRun) {
  Notification<> plain;
  Listener a, b;
  plain.Subscribe(&a, &Listener::Throw);
  // Subscribed after the throwing handler, so it runs only if Raise goes on past the exception.
  plain.Subscribe(&b, &Listener::OnPlain);
  plain.Raise();
  EXPECT_EQ(b.calls, 1);
  EXPECT_TRUE(log::Contains("handler broke"));
}

TEST_F(MediationSdkTest, Notification_HandlerRemovedDuringARaiseDoesNotRun) {
  Notification<> plain;
  Listener b;
  // Subscribed first, so it removes b's handler while the raise is under way and before its turn.
  // A raise working through a plain copy of the list would still call b.
  plain.Subscribe([&] { plain.Unsubscribe(&b, &Listener::OnPlain); });
  plain.Subscribe(&b, &Listener::OnPlain);
  plain.Raise();
  EXPECT_EQ(b.calls, 0);
}

}  // namespace

namespace {

// A network with nothing to fill paces a client that asks again at once: each failed load
// delays the next answer for that format, doubling to the cap; a fill resets the pace.
TEST_F(MediationSdkTest, FailedLoads_BackOffDoublingToTheCap_AndAFillResetsIt) {
  // Latency, first delay and cap are set here, so the expected gaps do not depend on the defaults.
  NetworkSettings settings;
  settings.interstitialFill = 0;
  settings.loadLatencySeconds = 0.5;
  settings.failedLoadDelaySeconds = 1;
  settings.failedLoadDelayCapSeconds = 4;
  sdk_.Configure(settings);
  InitSdk();
  std::vector<double> failedAt;
  sdk_.InterstitialLoadFailed().Subscribe([&](const AdError&) {
    failedAt.push_back(platform::Time::Now());
    sdk_.LoadInterstitial();  // at once, as the app's controller does
  });
  const double start = platform::Time::Now();
  sdk_.LoadInterstitial();
  Engine().RunFor(20);
  // The latency, then the latency plus 1, 2, 4, 4 (the cap), 4 ...
  const std::vector<double> gaps = {0.5, 1.5, 2.5, 4.5, 4.5, 4.5};
  ASSERT_GE(failedAt.size(), gaps.size());
  double previous = start;
  // Measures from the previous failure and not from the start, so small frame delays don't add up.
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_NEAR(failedAt[i] - previous, gaps[i], 0.05) << "failure " << i;
    previous = failedAt[i];
  }

  // A fill resets the pace: after it, a failure is answered after the latency alone.
  settings.interstitialFill = 1;
  sdk_.Configure(settings);
  // The load asked for at 18 s is answered at 22.5 s. Five more seconds take that in, and it fills
  // under the new setting.
  Engine().RunFor(5);
  ASSERT_TRUE(sdk_.IsInterstitialReady());
  // Drops the advert, so the load below starts from an empty slot.
  sdk_.SetReady(AdUnit::Interstitial, false);
  settings.interstitialFill = 0;
  sdk_.Configure(settings);
  failedAt.clear();
  const double refilled = platform::Time::Now();
  sdk_.LoadInterstitial();
  // Just over one latency. A pace that had not been reset would add a delay and leave no failure
  // in this time, and a second failure can't come this soon.
  Engine().RunFor(0.6);
  ASSERT_EQ(failedAt.size(), 1u);
  EXPECT_NEAR(failedAt[0] - refilled, 0.5, 0.05);
}

// With the default settings a minute of no fill costs a handful of failed loads (the
// controller's immediate reload once made it 117), and each format keeps its own pace.
TEST_F(MediationSdkTest, FailedLoads_WithDefaultSettings_AreFewInAMinute_PerFormat) {
  NetworkSettings settings;
  settings.interstitialFill = settings.bannerFill = 0;
  sdk_.Configure(settings);
  InitSdk();
  int interstitialFailures = 0;
  int bannerFailures = 0;
  sdk_.InterstitialLoadFailed().Subscribe([&](const AdError&) {
    ++interstitialFailures;
    sdk_.LoadInterstitial();
  });
  sdk_.BannerLoadFailed().Subscribe([&](const AdError&) {
    ++bannerFailures;
    sdk_.LoadBanner(AdSize::Standard, AdPosition::Top);
  });
  sdk_.LoadInterstitial();
  // Lets the interstitial reach its longer waits before the banner makes its first request, so a
  // shared pace would show in the banner's count.
  Engine().RunFor(30);
  sdk_.LoadBanner(AdSize::Standard, AdPosition::Top);
  Engine().RunFor(30);
  EXPECT_EQ(interstitialFailures, 6);  // at 0.5, 2, 4.5, 9, 17.5, 34.5 s
  // The gaps of 1.5, 2.5, 4.5 and 8.5 s are the 0.5 s latency plus waits of 1, 2, 4 and 8 s.
  EXPECT_EQ(bannerFailures, 5) << "the banner's pace starts afresh";  // 30.5, 32, 34.5, 39, 47.5
}

}  // namespace
