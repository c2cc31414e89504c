#pragma once
// IMediationController: what the advert facade drives the mediation SDK through. The eight
// callback properties are handler lists read and replaced whole: to add a handler, read the
// list, add to it and store it back.
#include "ads/BannerProperties.h"
#include "ads/HandlerList.h"

namespace Quennet::Ads {

class IMediationController {
 public:
  virtual ~IMediationController() = default;

  // Raised once the SDK has reported its initialisation.
  virtual HandlerList InitializationCompleted() const = 0;
  virtual void SetInitializationCompleted(HandlerList value) = 0;
  virtual HandlerList InterstitialOpened() const = 0;
  virtual void SetInterstitialOpened(HandlerList value) = 0;
  virtual HandlerList InterstitialShowFailed() const = 0;
  virtual void SetInterstitialShowFailed(HandlerList value) = 0;
  virtual HandlerList InterstitialClosed() const = 0;
  virtual void SetInterstitialClosed(HandlerList value) = 0;
  // Raised when a rewarded video starts playing.
  virtual HandlerList RewardedShown() const = 0;
  virtual void SetRewardedShown(HandlerList value) = 0;
  virtual HandlerList RewardedShowFailed() const = 0;
  virtual void SetRewardedShowFailed(HandlerList value) = 0;
  // Raised when the SDK reports that the reward was earned.
  virtual HandlerList RewardedCompleted() const = 0;
  virtual void SetRewardedCompleted(HandlerList value) = 0;
  virtual HandlerList RewardedClosed() const = 0;
  virtual void SetRewardedClosed(HandlerList value) = 0;

  // Initialises the SDK and loads `banner`; throws KeyNotFound for a banner outside the
  // size or position tables, before anything reaches the SDK.
  virtual void Initialize(BannerProperties banner) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Loads a banner of the new size and position and displays it (KeyNotFound as above).
  virtual void ChangeBannerAppearance(BannerProperties banner) = 0;
  // Shows the ready interstitial, then asks for the next one.
  virtual void ShowInterstitial() = 0;
  virtual bool IsReadyInterstitial() = 0;
  // Asks the SDK for an interstitial unless one is ready.
  virtual void LoadInterstitial() = 0;
  virtual void RestartInterstitialInterval() = 0;
  // Shows the rewarded video, then asks for the next one if none is available.
  virtual void ShowRewarded() = 0;
  virtual bool IsReadyRewarded() = 0;
};

}  // namespace Quennet::Ads
