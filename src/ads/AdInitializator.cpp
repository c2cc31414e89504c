/*
 * Passes the app's advert requests to the IMediationController on the same object and turns that
 * controller's events back into answers. Awake finds the controller and must run first;
 * InitializeAds then starts it and subscribes to the interstitial and rewarded events, without
 * which a shown advert would never answer its request. A request leaves either a callback or a
 * completion source behind, and the closing, failing or completing event picks it up. Banners are
 * hidden while an advert is open and brought back by the handlers that end it.
 */
#include "ads/AdInitializator.h"

#include <string>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/services/NoticeTexts.h"

namespace Quennet::Ads {

platform::PerEngine<platform::Ref<AdInitializator>, AdInitializator> AdInitializator::_instance;

// Callers get a live component or a MissingObject exception, so they need no null check. OnDestroy
// leaves the slot as it is, so telling a destroyed component apart rests on TryGet.
AdInitializator& AdInitializator::Instance() {
  AdInitializator* instance = _instance->TryGet();
  if (!instance) throw platform::MissingObject("No AdInitializator is alive: the advert facade is missing");
  return *instance;
}

void AdInitializator::Awake() {
  _instance = this;
  auto* controller = GetComponent<IMediationController>();
  if (!controller)
    throw platform::MissingObject("AdInitializator on \"" + GetObject().Name() +
                                  "\" needs an IMediationController (ISController) on the same object");
  // Must be set before AddHandler, which reaches the controller through this reference.
  _adsController = controller;
  // Subscribed here rather than in InitializeAds, so that a completion raised while Initialize is
  // still running already finds its handler.
  AddHandler(&IMediationController::InitializationCompleted, &IMediationController::SetInitializationCompleted,
             &AdInitializator::OnInitializationCompleted);
  GetObject().KeepAcrossScenes();
}

void AdInitializator::OnDestroy() {
  // The controller may be destroyed before this component; its handler lists are then out of reach
  // and there is nothing to undo.
  if (!_adsController.IsAlive()) return;
  // The removals run whether or not InitializeAds ever added these handlers.
  UnsubscribeInterstitial();
  UnsubscribeRewarded();
  RemoveHandler(&IMediationController::InitializationCompleted, &IMediationController::SetInitializationCompleted,
                &AdInitializator::OnInitializationCompleted);
}

// The quoted names are independent of the C++ identifiers: renaming a member leaves them
// unchanged, and a lookup by name has to use the quoted form.
void AdInitializator::DescribeFields(platform::FieldList<AdInitializator>& f) {
  f.Field("_showBanner", &AdInitializator::_showBanner)
      .Field("_showInterstitial", &AdInitializator::_showInterstitial)
      .Field("InitializationCompleted", &AdInitializator::InitializationCompleted)
      .Field("_bannerProperties", &AdInitializator::_bannerProperties)
      .Method("InitializeAds", &AdInitializator::InitializeAds)
      .Method("ShowBanner", &AdInitializator::ShowBanner)
      .Method("HideBanner", &AdInitializator::HideBanner)
      .Method("ShowBigBanner", &AdInitializator::ShowBigBanner)
      .Method("SetDefaultBanner", &AdInitializator::SetDefaultBanner);
}

// ---- start-up ----------------------------------------------------------------------------

void AdInitializator::InitializeAds() {
  _adsController->Initialize(_bannerProperties);
  InitializeBanner();
  InitializeInterstitial();
  InitializeRewarded();
  // Tells that this method has run, not that the controller has reported completion. Only
  // ShowBigBanner and SetDefaultBanner wait for it.
  _initialized = true;
}

void AdInitializator::InitializeBanner() {
  if (_showBanner)
    _adsController->ShowBanner();
  else
    _adsController->HideBanner();
}

void AdInitializator::InitializeInterstitial() { SubscribeInterstitial(); }

void AdInitializator::InitializeRewarded() { SubscribeRewarded(); }

void AdInitializator::SubscribeInterstitial() {
  AddHandler(&IMediationController::InterstitialOpened, &IMediationController::SetInterstitialOpened,
             &AdInitializator::OnInterstitialOpening);
  AddHandler(&IMediationController::InterstitialShowFailed, &IMediationController::SetInterstitialShowFailed,
             &AdInitializator::OnInterstitialShowFailed);
  AddHandler(&IMediationController::InterstitialClosed, &IMediationController::SetInterstitialClosed,
             &AdInitializator::OnInterstitialClosed);
}

void AdInitializator::SubscribeRewarded() {
  AddHandler(&IMediationController::RewardedShown, &IMediationController::SetRewardedShown,
             &AdInitializator::OnRewardedVideoShown);
  AddHandler(&IMediationController::RewardedShowFailed, &IMediationController::SetRewardedShowFailed,
             &AdInitializator::OnRewardedVideoShowFailed);
  AddHandler(&IMediationController::RewardedCompleted, &IMediationController::SetRewardedCompleted,
             &AdInitializator::OnRewardedVideoCompleted);
  AddHandler(&IMediationController::RewardedClosed, &IMediationController::SetRewardedClosed,
             &AdInitializator::OnRewardedVideoClosed);
}

// Has to mirror SubscribeInterstitial pair for pair: a handler added there but not removed here
// would stay in the controller's list after this component is gone.
void AdInitializator::UnsubscribeInterstitial() {
  RemoveHandler(&IMediationController::InterstitialOpened, &IMediationController::SetInterstitialOpened,
                &AdInitializator::OnInterstitialOpening);
  RemoveHandler(&IMediationController::InterstitialShowFailed, &IMediationController::SetInterstitialShowFailed,
                &AdInitializator::OnInterstitialShowFailed);
  RemoveHandler(&IMediationController::InterstitialClosed, &IMediationController::SetInterstitialClosed,
                &AdInitializator::OnInterstitialClosed);
}

void AdInitializator::UnsubscribeRewarded() {
  RemoveHandler(&IMediationController::RewardedShown, &IMediationController::SetRewardedShown,
                &AdInitializator::OnRewardedVideoShown);
  RemoveHandler(&IMediationController::RewardedShowFailed, &IMediationController::SetRewardedShowFailed,
                &AdInitializator::OnRewardedVideoShowFailed);
  RemoveHandler(&IMediationController::RewardedCompleted, &IMediationController::SetRewardedCompleted,
                &AdInitializator::OnRewardedVideoCompleted);
  RemoveHandler(&IMediationController::RewardedClosed, &IMediationController::SetRewardedClosed,
                &AdInitializator::OnRewardedVideoClosed);
}

// Works on a local list: read the event's handlers, add one, write the whole list back. Until the
// write the controller sees no change. Both accessors must belong to the same event, or one
// event's list would replace another's.
void AdInitializator::AddHandler(ReadList read, WriteList write, void (AdInitializator::*handler)()) {
  auto controller = _adsController.Get();
  HandlerList handlers = (controller.get()->*read)();
  handlers.Add(this, handler);
  (controller.get()->*write)(std::move(handlers));
}

// The same read, change and write as AddHandler; it needs the same handler that was added, since
// object and method together identify the entry.
void AdInitializator::RemoveHandler(ReadList read, WriteList write, void (AdInitializator::*handler)()) {
  auto controller = _adsController.Get();
  HandlerList handlers = (controller.get()->*read)();
  handlers.Remove(this, handler);
  (controller.get()->*write)(std::move(handlers));
}

void AdInitializator::OnInitializationCompleted() { InitializationCompleted.Invoke(); }

// ---- banners -----------------------------------------------------------------------------

void AdInitializator::ShowBanner() {
  // With _showBanner off the request is dropped silently; HideBanner has no such condition.
  if (_showBanner) _adsController->ShowBanner();
}

void AdInitializator::HideBanner() { _adsController->HideBanner(); }

// Leaves _bannerProperties untouched, which is how SetDefaultBanner can return to the configured
// look.
void AdInitializator::ShowBigBanner() {
  if (_initialized)
    _adsController->ChangeBannerAppearance(BannerProperties(BannerSize::MediumRectangle, BannerPosition::TopRight));
}

void AdInitializator::SetDefaultBanner() {
  if (_initialized) _adsController->ChangeBannerAppearance(_bannerProperties);
}

// ---- interstitials -----------------------------------------------------------------------

platform::Task<bool> AdInitializator::ShowInterstitialAsync() {
  // Asked for on every call, even one that then only joins a pending request.
  _adsController->LoadInterstitial();
  if (_interstitialResult) {
    // One is on screen already: wait for its end with the earlier request.
    auto pending = *_interstitialResult;
    co_return co_await pending.GetTask();
  }
  platform::CompletionSource<bool> source;
  // Stored before the show, so that a close or failure raised inside ShowInterstitial would still
  // find a request to answer. This relies on copies of the source sharing one result.
  _interstitialResult = source;
  if (_adsController->IsReadyInterstitial()) {
    platform::log::Info("SHOWING INTERSTITIAL");
    _adsController->ShowInterstitial();
  } else {
    platform::log::Info("FAILED TO SHOW INTERSTITIAL");
    _interstitialResult.reset();
    // The answer is set before the wait below, so the caller gets false without any event.
    source.SetResult(false);
  }
  co_return co_await source.GetTask();
}

// The callback runs on both paths. On true it waits for EndInterstitial, after a close or a failed
// show; on false, because no advert is ready or _showInterstitial is off, it has already run by
// the time this returns.
bool AdInitializator::TryShowInterstitial(std::function<void()> callback) {
  _interstitialCallback = callback;
  _adsController->LoadInterstitial();
  if (_adsController->IsReadyInterstitial() && _showInterstitial) {
    _adsController->HideBanner();
    _adsController->ShowInterstitial();
    return true;
  }
  if (callback) callback();
  return false;
}

// Needed for ShowInterstitialAsync, which does not hide the banner itself.
void AdInitializator::OnInterstitialOpening() { _adsController->HideBanner(); }

void AdInitializator::OnInterstitialShowFailed() { EndInterstitial(false); }

void AdInitializator::OnInterstitialClosed() { EndInterstitial(true); }

// Common end of both outcomes; shown reaches only the awaiting caller, as true after a close and
// false after a failed show. That caller is answered last, when the callback and listeners have
// run and the banner has been asked for again.
void AdInitializator::EndInterstitial(bool shown) {
  if (_interstitialCallback) _interstitialCallback();
  if (InterstitialEnded.HasListeners()) InterstitialEnded.Invoke();
  if (_showBanner) _adsController->ShowBanner();
  if (_interstitialResult) {
    // Cleared before the answer: the awaiting code may ask for the next advert at once.
    auto source = std::move(*_interstitialResult);
    _interstitialResult.reset();
    source.TrySetResult(shown);
  }
}

// ---- rewarded videos ---------------------------------------------------------------------

platform::Task<bool> AdInitializator::ShowRewardedAsync() {
  if (_rewardedResult) {
    // A rewarded video is on screen already: the later request shares its answer.
    auto pending = *_rewardedResult;
    co_return co_await pending.GetTask();
  }
  platform::CompletionSource<bool> source;
  _rewardedResult = source;
  if (_adsController->IsReadyRewarded()) {
    // Drops a mark left by an earlier ShowRewarded, so that completing this video does not call
    // that request's callback.
    _activatedRewardedWithCallback = false;
    _adsController->ShowRewarded();
  } else {
    // The user asked for this advert: say why nothing plays.
    platform::log::Info("No rewarded video is ready: the request is answered no");
    platform::ShowNotice(platform::notice::kNoAdvert);
    _rewardedResult.reset();
    source.SetResult(false);
  }
  co_return co_await source.GetTask();
}

// The callback way of asking, separate from _rewardedResult. With no video ready, the callback
// gets false before this method returns.
void AdInitializator::ShowRewarded(std::function<void(bool)> callback) {
  if (_adsController->IsReadyRewarded()) {
    _rewardedCallback = std::move(callback);
    _activatedRewardedWithCallback = true;
    _adsController->ShowRewarded();
  } else {
    platform::ShowNotice(platform::notice::kNoAdvert);
    if (callback) callback(false);
  }
}

void AdInitializator::OnRewardedVideoShown() { _adsController->HideBanner(); }

void AdInitializator::OnRewardedVideoShowFailed() {
  _activatedRewardedWithCallback = false;
  _rewardedCallback = nullptr;
  if (_rewardedResult) {
    // The notice appears only when a ShowRewardedAsync caller is waiting.
    platform::ShowNotice(platform::notice::kAdvertFailed);
    auto source = std::move(*_rewardedResult);
    // Emptied before the answer, as in EndInterstitial: a new request from the resumed caller
    // would otherwise join this finished one.
    _rewardedResult.reset();
    source.TrySetResult(false);
  }
}

void AdInitializator::OnRewardedVideoCompleted() {
  if (_activatedRewardedWithCallback) {
    // Cleared before the call, so a callback that asks for another video keeps the mark it sets,
    // and a repeated event does not reward twice. Completion must come before the close, which
    // drops the callback.
    _activatedRewardedWithCallback = false;
    if (_rewardedCallback) _rewardedCallback(true);
  }
  _adsController->RestartInterstitialInterval();
}

void AdInitializator::OnRewardedVideoClosed() {
  _rewardedCallback = nullptr;
  _activatedRewardedWithCallback = false;
  // The interval is restarted at completion and again here, so it counts from the later event.
  _adsController->RestartInterstitialInterval();
  _adsController->ShowBanner();
  if (_rewardedResult) {
    auto source = std::move(*_rewardedResult);
    _rewardedResult.reset();
    source.TrySetResult(true);
  }
}

}  // namespace Quennet::Ads
