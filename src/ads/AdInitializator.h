#pragma once
// AdInitializator: the app's one door to adverts, a component beside the mediation
// controller on an object of the first scene that outlives scene changes. It initialises
// the controller, keeps the banner shown or hidden by its setting, and offers interstitial
// and rewarded adverts as awaitable yes/no tasks and as callback operations (for bindings
// made in scenes), turning the controller's callbacks into task answers, callback calls and
// banner changes.
//
// Overlapping requests: a request of a kind that is already pending shares the pending
// answer (both tasks complete when the advert ends); a request that finds no advert ready
// answers no at once and keeps nothing, so a late close or show failure finds no source.
#include <functional>
#include <optional>

#include "ads/BannerProperties.h"
#include "ads/IMediationController.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/base/Event.h"
#include "platform/base/PerEngine.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"

namespace Quennet::Ads {

class AdInitializator : public platform::Component {
 public:
  // The facade created last; throws MissingObject when none is alive.
  static AdInitializator& Instance();

  // Raised when the ad SDK reports its initialisation; listeners come from the scene.
  platform::Event<> InitializationCompleted;
  // Raised whenever an interstitial ends, closed or failed to show.
  platform::Event<> InterstitialEnded;

  // Initialises the controller with `_bannerProperties`, shows or hides the banner by
  // `_showBanner` and subscribes the advert handlers. Call once.
  void InitializeAds();
  // Shows the banner if `_showBanner` is on.
  void ShowBanner();
  // Hides the banner, whatever `_showBanner` says.
  void HideBanner();
  // After InitializeAds: a medium rectangle at the top right; before it: nothing.
  void ShowBigBanner();
  // After InitializeAds: back to `_bannerProperties`; before it: nothing.
  void SetDefaultBanner();

  // Yes once an interstitial was shown and closed; no at once when none is ready, or when
  // it fails to show.
  platform::Task<bool> ShowInterstitialAsync();
  // Shows an interstitial if one is ready and `_showInterstitial` is on; `callback` runs
  // when an interstitial ends (also later ones, until replaced), or at once when none is
  // shown.
  bool TryShowInterstitial(std::function<void()> callback = {});
  // Yes once a rewarded video was shown and closed (reward reported or not); no at once
  // when none is ready, or when it fails to show.
  platform::Task<bool> ShowRewardedAsync();
  // Shows a rewarded video if one is ready: `callback` hears yes when the reward is
  // reported before the close, and no at once when none is ready.
  void ShowRewarded(std::function<void(bool)> callback);

  // Handlers of the controller's callbacks.
  void OnInterstitialOpening();
  void OnInterstitialShowFailed();
  void OnInterstitialClosed();
  void OnRewardedVideoShown();
  void OnRewardedVideoShowFailed();
  void OnRewardedVideoCompleted();
  void OnRewardedVideoClosed();

  static void DescribeFields(platform::FieldList<AdInitializator>& f);

 protected:
  // Registers as Instance, finds the controller (MissingObject when the object has none),
  // listens for its initialisation and keeps the object across scene changes.
  void Awake() override;
  // Removes every handler it added, in the order added.
  void OnDestroy() override;

 private:
  void OnInitializationCompleted();
  void InitializeBanner();
  void InitializeInterstitial();
  void InitializeRewarded();
  void SubscribeInterstitial();
  void SubscribeRewarded();
  void UnsubscribeInterstitial();
  void UnsubscribeRewarded();
  // Adds or removes `handler` on one of the controller's lists: read, change, store back.
  using ReadList = HandlerList (IMediationController::*)() const;
  using WriteList = void (IMediationController::*)(HandlerList);
  void AddHandler(ReadList read, WriteList write, void (AdInitializator::*handler)());
  void RemoveHandler(ReadList read, WriteList write, void (AdInitializator::*handler)());
  // The four steps that end an interstitial, answering the pending request with `shown`.
  void EndInterstitial(bool shown);

  // One per engine.
  static platform::PerEngine<platform::Ref<AdInitializator>, AdInitializator> _instance;
  bool _showBanner = true;
  bool _showInterstitial = false;
  platform::Ref<IMediationController> _adsController;
  std::optional<platform::CompletionSource<bool>> _rewardedResult;
  std::optional<platform::CompletionSource<bool>> _interstitialResult;
  bool _activatedRewardedWithCallback = false;
  std::function<void(bool)> _rewardedCallback;
  std::function<void()> _interstitialCallback;
  bool _initialized = false;
  BannerProperties _bannerProperties{BannerSize::Banner, BannerPosition::TopCenter};
};

}  // namespace Quennet::Ads
