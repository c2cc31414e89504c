/*
 * Checks that every second call of InterstitialTracker::IncreaseCounter asks for an interstitial,
 * and that its task ends only when the advert is over. Calls go through the facade in the scene to
 * the simulated SDK, and log lines show which calls asked. The count outlives each test, so the
 * fixture first aligns it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdvertFixture.h"
#include "ads/InterstitialTracker.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

using namespace platform::adsdk;

namespace {

class InterstitialTrackerTest : public testsupport::FacadeTest {
 protected:
  InterstitialTrackerTest() {
    MakeFacade();
    facade_->InitializeAds();
    Engine().RunFor(sdk_.Settings().initDelaySeconds);
    SyncToStart();
  }
  // The count is shared for the whole run (of the test program too): bring it to where the
  // app starts, so that the next call is a first one.
  void SyncToStart() {
    sdk_.SetReady(AdUnit::Interstitial, false);
    platform::log::ClearCaptured();
    // With no advert ready, an asking call ends at once. If this call asks, the next is already a
    // first one; if not, one more call uses up the asking turn.
    auto call = InterstitialTracker::IncreaseCounter();
    if (!platform::log::Contains("TRYING TO SHOW INTERSTITIAL")) auto again = InterstitialTracker::IncreaseCounter();
    Clear();
  }
  static bool Asked() { return platform::log::Contains("TRYING TO SHOW INTERSTITIAL"); }
};

TEST_F(InterstitialTrackerTest, AsksOnCalls2_4_6_AndSpendsTheTurnWhenNoneIsReady) {
  std::vector<bool> asked;
  for (int call = 1; call <= 6; ++call) {
    platform::log::ClearCaptured();
    auto task = InterstitialTracker::IncreaseCounter();
    EXPECT_TRUE(task.IsDone()) << "call " << call;
    asked.push_back(Asked());
    // A failed attempt still spends the turn: call 2 fails, and call 3 stays quiet instead of
    // retrying.
    EXPECT_EQ(platform::log::Contains("FAILED TO SHOW INTERSTITIAL"), Asked());
  }
  EXPECT_EQ(asked, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(InterstitialTrackerTest, AskingCall_WaitsUntilTheAdvertIsOver) {
  sdk_.SetReady(AdUnit::Interstitial, true);
  auto first = InterstitialTracker::IncreaseCounter();
  EXPECT_TRUE(first.IsDone());
  EXPECT_TRUE(platform::log::Captured().empty()) << "the first call shows nothing";
  EXPECT_TRUE(sdk_.Calls().empty());

  // A second caller's call is the asking one.
  auto second = [&]() -> platform::Task<> { co_await InterstitialTracker::IncreaseCounter(); }();
  EXPECT_TRUE(Asked());
  EXPECT_TRUE(Called("ShowInterstitial"));
  EXPECT_FALSE(second.IsDone());
  Engine().RunFor(sdk_.Settings().interstitialSeconds + 1);
  // Playing time running out is not enough; the task waits for the close.
  EXPECT_FALSE(second.IsDone()) << "not until the advert is closed";
  sdk_.CloseAdvert();
  Engine().RunFrame();
  EXPECT_TRUE(second.IsDone());

  // A show failure ends the wait too.
  auto third = InterstitialTracker::IncreaseCounter();
  sdk_.SetReady(AdUnit::Interstitial, true);
  sdk_.ForceShowFailure(AdUnit::Interstitial, true);
  auto fourth = InterstitialTracker::IncreaseCounter();
  // The failure arrives with the next frame, and ends the task normally, not as failed.
  EXPECT_FALSE(fourth.IsDone());
  Engine().RunFrame();
  EXPECT_TRUE(fourth.IsDone());
  EXPECT_FALSE(fourth.IsFailed());
}

TEST_F(InterstitialTrackerTest, WithoutTheFacade_TheAskingCallFails) {
  auto first = InterstitialTracker::IncreaseCounter();
  facade_->GetObject().Destroy();
  Engine().RunFrame();
  // The call itself does not throw; the error is kept in the finished task until Result is read.
  auto second = InterstitialTracker::IncreaseCounter();
  ASSERT_TRUE(second.IsDone());
  EXPECT_THROW(second.Result(), platform::MissingObject);
}

}  // namespace
