/*
 * Records SDK notifications as text, so that a test can compare their order and payloads, and
 * brings the SDK to its ready state. SdkJournal subscribes in its constructor and keeps an undo
 * function for each subscription, which its destructor runs. AdsTest builds the journal before the
 * test body, so start-up notifications are recorded too until InitSdk clears them.
 */
#pragma once
// AdsTest: the UI fixture plus the current engine's mediation SDK, with a journal of every
// notification as it reaches a handler ("InterstitialReady", "BannerLoaded {adUnit: ...}").
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/adsdk/MediationSdk.h"

namespace testsupport {

// Must be destroyed before the SDK, because its undo functions refer to the SDK's notification
// objects.
class SdkJournal {
 public:
  explicit SdkJournal(platform::adsdk::MediationSdk& sdk) {
    Watch(sdk.InitializationCompleted(), "InitializationCompleted");
    Watch(sdk.BannerLoaded(), "BannerLoaded");
    Watch(sdk.BannerLoadFailed(), "BannerLoadFailed");
    Watch(sdk.BannerClicked(), "BannerClicked");
    Watch(sdk.BannerScreenPresented(), "BannerScreenPresented");
    Watch(sdk.BannerScreenDismissed(), "BannerScreenDismissed");
    Watch(sdk.BannerLeftApplication(), "BannerLeftApplication");
    Watch(sdk.InterstitialReady(), "InterstitialReady");
    Watch(sdk.InterstitialLoadFailed(), "InterstitialLoadFailed");
    Watch(sdk.InterstitialShowSucceeded(), "InterstitialShowSucceeded");
    Watch(sdk.InterstitialShowFailed(), "InterstitialShowFailed");
    Watch(sdk.InterstitialClicked(), "InterstitialClicked");
    Watch(sdk.InterstitialOpened(), "InterstitialOpened");
    Watch(sdk.InterstitialClosed(), "InterstitialClosed");
    Watch(sdk.RewardedVideoOpened(), "RewardedVideoOpened");
    Watch(sdk.RewardedVideoClicked(), "RewardedVideoClicked");
    Watch(sdk.RewardedVideoClosed(), "RewardedVideoClosed");
    Watch(sdk.RewardedVideoAvailabilityChanged(), "RewardedVideoAvailabilityChanged");
    Watch(sdk.RewardedVideoStarted(), "RewardedVideoStarted");
    Watch(sdk.RewardedVideoEnded(), "RewardedVideoEnded");
    Watch(sdk.RewardedVideoRewarded(), "RewardedVideoRewarded");
    Watch(sdk.RewardedVideoShowFailed(), "RewardedVideoShowFailed");
  }
  // The handlers hold a pointer to this journal, so none may stay subscribed once it is gone.
  ~SdkJournal() {
    for (auto& unsubscribe : unsubscribes_) unsubscribe();
  }
  // A copy would carry the same undo functions, and destroying it would end the original's
  // subscriptions.
  SdkJournal(const SdkJournal&) = delete;
  SdkJournal& operator=(const SdkJournal&) = delete;

  // Entries with their payloads.
  const std::vector<std::string>& Entries() const { return entries_; }
  // Entry names only, optionally leaving out availability changes.
  std::vector<std::string> Names(bool withAvailability = true) const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) {
      // "BannerLoaded {adUnit: ...}" is cut at its first space to "BannerLoaded"; without a space,
      // find gives npos and the whole entry is kept.
      std::string name = entry.substr(0, entry.find(' '));
      if (withAvailability || name != "RewardedVideoAvailabilityChanged") names.push_back(name);
    }
    return names;
  }
  void Clear() { entries_.clear(); }

 private:
  // Chosen over the template for bool payloads; a payload of another type needs a ToString()
  // method.
  static std::string Text(bool value) { return value ? "true" : "false"; }
  template <class R>
  static std::string Text(const R& record) {
    return record.ToString();
  }

  // Each payload adds a space and its text: a name X with the payload true becomes "X true", and
  // without payloads it stays "X".
  template <class... A>
  void Watch(platform::adsdk::Notification<A...>& notification, std::string name) {
    auto id = notification.Subscribe([this, name](const A&... args) {
      std::string entry = name;
      ((entry += " " + Text(args)), ...);
      entries_.push_back(entry);
    });
    unsubscribes_.push_back([&notification, id] { notification.Unsubscribe(id); });
  }

  std::vector<std::string> entries_;
  std::vector<std::function<void()>> unsubscribes_;
};

class AdsTest : public UiTest {
 protected:
  static constexpr const char* kKey = "85460dcd5";
  static inline const std::vector<platform::adsdk::AdUnit> kUnits = {
      platform::adsdk::AdUnit::Interstitial, platform::adsdk::AdUnit::Banner, platform::adsdk::AdUnit::RewardedVideo};

  // Initialises the SDK and runs frames until it has reported so; clears the journal.
  void InitSdk() {
    // If the SDK is not ready after its own configured delay, the assertion leaves before the
    // journal is cleared, so the entries so far remain.
    sdk_.Init(kKey, kUnits);
    Engine().RunFor(sdk_.Settings().initDelaySeconds);
    ASSERT_EQ(sdk_.GetInitState(), platform::adsdk::MediationSdk::InitState::Ready);
    journal_.Clear();
  }

  platform::adsdk::MediationSdk& sdk_ = platform::adsdk::MediationSdk::Current();
  // Declared after sdk_, which its initialiser reads, since members are built in order of
  // declaration. It is also destroyed before the base fixture.
  SdkJournal journal_{sdk_};
};

}  // namespace testsupport
