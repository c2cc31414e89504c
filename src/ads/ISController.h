#pragma once
// ISController: the mediation controller over the platform's mediation SDK, a component on
// the advert facade's object. It initialises the SDK with the app's key and ad units,
// loads the banner the facade asks for, keeps an interstitial and a rewarded video on
// order, shows them on request, logs every SDK notification it subscribes to and passes
// the ones that matter on through its eight callback lists. The SDK delivers every
// notification on the main thread, from its per-frame step.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "ads/IMediationController.h"
#include "platform/adsdk/MediationSdk.h"
#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace Quennet::Ads {

class ISController : public platform::Component, public IMediationController {
 public:
  // The SDK application key, a build setting; never logged.
  static constexpr std::string_view MediationKey = buildsettings::kMediationKey;

  // Builds the size and position tables.
  ISController();

  HandlerList InitializationCompleted() const override { return _initializationCompleted; }
  void SetInitializationCompleted(HandlerList value) override { _initializationCompleted = std::move(value); }
  HandlerList InterstitialOpened() const override { return _interstitialOpened; }
  void SetInterstitialOpened(HandlerList value) override { _interstitialOpened = std::move(value); }
  HandlerList InterstitialShowFailed() const override { return _interstitialShowFailed; }
  void SetInterstitialShowFailed(HandlerList value) override { _interstitialShowFailed = std::move(value); }
  HandlerList InterstitialClosed() const override { return _interstitialClosed; }
  void SetInterstitialClosed(HandlerList value) override { _interstitialClosed = std::move(value); }
  HandlerList RewardedShown() const override { return _rewardedShown; }
  void SetRewardedShown(HandlerList value) override { _rewardedShown = std::move(value); }
  HandlerList RewardedShowFailed() const override { return _rewardedShowFailed; }
  void SetRewardedShowFailed(HandlerList value) override { _rewardedShowFailed = std::move(value); }
  HandlerList RewardedCompleted() const override { return _rewardedCompleted; }
  void SetRewardedCompleted(HandlerList value) override { _rewardedCompleted = std::move(value); }
  HandlerList RewardedClosed() const override { return _rewardedClosed; }
  void SetRewardedClosed(HandlerList value) override { _rewardedClosed = std::move(value); }

  void Initialize(BannerProperties banner) override;
  void ShowBanner() override;
  void HideBanner() override;
  void ChangeBannerAppearance(BannerProperties banner) override;
  void ShowInterstitial() override;
  bool IsReadyInterstitial() override;
  void LoadInterstitial() override;
  // Clears the interval flag; nothing reads it, so interstitials show whenever one is ready.
  void RestartInterstitialInterval() override;
  void ShowRewarded() override;
  bool IsReadyRewarded() override;

  static void DescribeFields(platform::FieldList<ISController>& f);

 protected:
  // Unsubscribes every SDK handler, in subscription order.
  void OnDestroy() override;
  // Passes the pause state to the SDK (true when paused).
  void OnApplicationPause(bool paused) override;

 private:
  using SdkBanner = std::pair<platform::adsdk::AdSize, platform::adsdk::AdPosition>;

  static platform::adsdk::MediationSdk& Sdk();
  // The SDK size and position of `banner`; throws KeyNotFound naming a value outside the
  // tables.
  SdkBanner GetISBannerProperties(BannerProperties banner) const;
  void InitializeBanner(BannerProperties banner);
  void UnsubscribeBanner();
  void InitializeInterstitial();
  void UnsubscribeInterstitial();
  void InitializeRewarded();
  void UnsubscribeRewarded();
  void OnSdkInitialized();
  static void Raise(const HandlerList& handlers);

  void OnBannerLoaded(const platform::adsdk::AdInfo& info);
  void OnBannerFailedToLoad(const platform::adsdk::AdError& error);
  void OnBannerClicked(const platform::adsdk::AdInfo& info);
  void OnBannerScreenPresented(const platform::adsdk::AdInfo& info);
  void OnBannerScreenDismissed(const platform::adsdk::AdInfo& info);
  void OnBannerLeftApplication(const platform::adsdk::AdInfo& info);
  void OnInterstitialReady();
  void OnInterstitialFailedToLoad(const platform::adsdk::AdError& error);
  void OnInterstitialShown();
  void OnInterstitialShowFailed(const platform::adsdk::AdError& error);
  void OnInterstitialClicked();
  void OnInterstitialOpened();
  void OnInterstitialClosed();
  void OnRewardedVideoAdOpened();
  void OnRewardedVideoAdClicked(const platform::adsdk::Placement& placement);
  void OnRewardedVideoAdClosed();
  void OnRewardedVideoAvailabilityChanged(const bool& available);
  void OnRewardedVideoAdStarted();
  void OnRewardedVideoAdEnded();
  void OnRewardedVideoAdRewarded(const platform::adsdk::Placement& placement);
  void OnRewardedVideoAdShowFailed(const platform::adsdk::AdError& error);

  // Kept in table order.
  std::vector<std::pair<BannerSize, platform::adsdk::AdSize>> _bannerSizes;
  std::vector<std::pair<BannerPosition, platform::adsdk::AdPosition>> _bannerPositions;
  HandlerList _interstitialShowFailed;
  HandlerList _interstitialClosed;
  HandlerList _interstitialOpened;
  HandlerList _rewardedShown;
  HandlerList _rewardedShowFailed;
  HandlerList _rewardedCompleted;
  HandlerList _rewardedClosed;
  HandlerList _initializationCompleted;
  // The interstitial interval: authored, but no countdown ever runs, so nothing gates on it.
  std::int32_t _secondsInterval = 5;
  bool _isAvaibleInterstitial = true;
};

}  // namespace Quennet::Ads
