/*
 * Drives the mediation SDK for the app's adverts and turns its notifications into calls of the
 * handler lists. Initialize checks the banner, subscribes to the SDK and places the first orders.
 * After that the notification handlers do the work: they log, order the next advert where one is
 * due and call the list that belongs to the event. Readiness is asked of the SDK each time and not
 * stored here. Each group of subscriptions has a matching unsubscribe method, which OnDestroy runs
 * and which, for banners, a change of appearance runs too.
 */
#include "ads/ISController.h"

#include <algorithm>
#include <string>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace Quennet::Ads {

using platform::adsdk::AdError;
using platform::adsdk::AdInfo;
using platform::adsdk::AdPosition;
using platform::adsdk::AdSize;
using platform::adsdk::AdUnit;
using platform::adsdk::MediationSdk;
using platform::adsdk::Placement;

namespace {
// Gives the code, a space and the description, so code 7 with "no fill" is logged as "7 no fill".
std::string CodeAndDescription(const AdError& error) { return std::to_string(error.code) + " " + error.description; }
}  // namespace

// Both tables map several app values to one SDK value, so detail is lost: TopLeft, TopCenter and
// TopRight all become Top, and Banner and ThinBanner both become Standard. A new value in either
// enum needs an entry here, or GetISBannerProperties throws for it.
ISController::ISController()
    : _bannerSizes{{BannerSize::Banner, AdSize::Standard},           {BannerSize::ThinBanner, AdSize::Standard},
                   {BannerSize::AdaptiveBanner, AdSize::Large},      {BannerSize::AdaptiveFullWidth, AdSize::Large},
                   {BannerSize::Leaderboard, AdSize::Large},         {BannerSize::MediumRectangle, AdSize::Rectangle},
                   {BannerSize::SmartBanner, AdSize::Smart}},
      _bannerPositions{{BannerPosition::TopCenter, AdPosition::Top},       {BannerPosition::TopLeft, AdPosition::Top},
                       {BannerPosition::TopRight, AdPosition::Top},        {BannerPosition::BottomCenter, AdPosition::Bottom},
                       {BannerPosition::BottomLeft, AdPosition::Bottom},   {BannerPosition::BottomRight, AdPosition::Bottom},
                       {BannerPosition::Undefined, AdPosition::Top}} {}

// Fetches the SDK anew on each call, so the component holds no reference that could outlive the
// engine.
MediationSdk& ISController::Sdk() { return MediationSdk::Current(); }

// Invoke works on a copy of the list, so a handler may store a changed list on the controller
// while it runs; the change counts from the next raise. An error thrown by a handler leaves
// through here, and the caller's remaining steps are then skipped.
void ISController::Raise(const HandlerList& handlers) {
  if (!handlers.IsEmpty()) handlers.Invoke();
}

// ---- initialisation and banners ----------------------------------------------------------

void ISController::Initialize(BannerProperties banner) {
  // A banner outside the tables fails here, before the SDK has been asked for anything.
  GetISBannerProperties(banner);
  MediationSdk& sdk = Sdk();
  // Subscribed before Init, so the report of the initialisation finds its handler however soon it
  // comes.
  sdk.InitializationCompleted().Subscribe(this, &ISController::OnSdkInitialized);
  sdk.Init(MediationKey, {AdUnit::Interstitial, AdUnit::Banner, AdUnit::RewardedVideo});
  // The three set-ups run at once, without waiting for the SDK to report its initialisation;
  // OnSdkInitialized asks for the interstitial again when that report arrives.
  InitializeBanner(banner);
  InitializeInterstitial();
  InitializeRewarded();
}

// Looks up the size first, then the position, so a banner with both out of range is reported by
// its size alone. For example, AdaptiveBanner at BottomLeft gives Large and Bottom. A
// default-constructed banner has size 0 and throws "BannerSize 0 has no SDK banner size", although
// its position 0 is valid as TopCenter.
ISController::SdkBanner ISController::GetISBannerProperties(BannerProperties banner) const {
  const auto size = std::find_if(_bannerSizes.begin(), _bannerSizes.end(),
                                 [&](const auto& entry) { return entry.first == banner.Size; });
  if (size == _bannerSizes.end())
    throw platform::KeyNotFound("BannerSize " + std::to_string(static_cast<std::int32_t>(banner.Size)) +
                                " has no SDK banner size");
  const auto position = std::find_if(_bannerPositions.begin(), _bannerPositions.end(),
                                     [&](const auto& entry) { return entry.first == banner.Position; });
  if (position == _bannerPositions.end())
    throw platform::KeyNotFound("BannerPosition " + std::to_string(static_cast<std::int32_t>(banner.Position)) +
                                " has no SDK banner position");
  return {size->second, position->second};
}

void ISController::InitializeBanner(BannerProperties banner) {
  const auto [size, position] = GetISBannerProperties(banner);
  MediationSdk& sdk = Sdk();
  // The load is requested before the handlers are subscribed. That loses nothing because the SDK
  // delivers notifications from its per-frame step, not from inside this call.
  sdk.LoadBanner(size, position);
  sdk.BannerLoaded().Subscribe(this, &ISController::OnBannerLoaded);
  sdk.BannerLoadFailed().Subscribe(this, &ISController::OnBannerFailedToLoad);
  sdk.BannerClicked().Subscribe(this, &ISController::OnBannerClicked);
  sdk.BannerScreenPresented().Subscribe(this, &ISController::OnBannerScreenPresented);
  sdk.BannerScreenDismissed().Subscribe(this, &ISController::OnBannerScreenDismissed);
  sdk.BannerLeftApplication().Subscribe(this, &ISController::OnBannerLeftApplication);
}

// Mirrors the subscriptions in InitializeBanner. A handler added there needs its line here as
// well, or ChangeBannerAppearance would subscribe it a second time.
void ISController::UnsubscribeBanner() {
  MediationSdk& sdk = Sdk();
  sdk.BannerLoaded().Unsubscribe(this, &ISController::OnBannerLoaded);
  sdk.BannerLoadFailed().Unsubscribe(this, &ISController::OnBannerFailedToLoad);
  sdk.BannerClicked().Unsubscribe(this, &ISController::OnBannerClicked);
  sdk.BannerScreenPresented().Unsubscribe(this, &ISController::OnBannerScreenPresented);
  sdk.BannerScreenDismissed().Unsubscribe(this, &ISController::OnBannerScreenDismissed);
  sdk.BannerLeftApplication().Unsubscribe(this, &ISController::OnBannerLeftApplication);
}

void ISController::ShowBanner() { Sdk().DisplayBanner(); }

void ISController::HideBanner() { Sdk().HideBanner(); }

void ISController::ChangeBannerAppearance(BannerProperties banner) {
  // Checked first, so that a bad banner does not leave the banner handlers unsubscribed.
  GetISBannerProperties(banner);
  // InitializeBanner subscribes all six handlers again, so the present ones have to go first.
  UnsubscribeBanner();
  InitializeBanner(banner);
  // Asked for straight after the load request, without waiting for OnBannerLoaded. A banner hidden
  // earlier is therefore displayed again by a change of appearance.
  Sdk().DisplayBanner();
}

// ---- interstitials -----------------------------------------------------------------------

void ISController::InitializeInterstitial() {
  MediationSdk& sdk = Sdk();
  sdk.InterstitialReady().Subscribe(this, &ISController::OnInterstitialReady);
  sdk.InterstitialLoadFailed().Subscribe(this, &ISController::OnInterstitialFailedToLoad);
  sdk.InterstitialShowSucceeded().Subscribe(this, &ISController::OnInterstitialShown);
  sdk.InterstitialShowFailed().Subscribe(this, &ISController::OnInterstitialShowFailed);
  sdk.InterstitialClicked().Subscribe(this, &ISController::OnInterstitialClicked);
  sdk.InterstitialOpened().Subscribe(this, &ISController::OnInterstitialOpened);
  sdk.InterstitialClosed().Subscribe(this, &ISController::OnInterstitialClosed);
  _isAvaibleInterstitial = false;
  // Comes last so that the ready and failure handlers are in place for the first request.
  LoadInterstitial();
}

void ISController::UnsubscribeInterstitial() {
  MediationSdk& sdk = Sdk();
  sdk.InterstitialReady().Unsubscribe(this, &ISController::OnInterstitialReady);
  sdk.InterstitialLoadFailed().Unsubscribe(this, &ISController::OnInterstitialFailedToLoad);
  sdk.InterstitialShowSucceeded().Unsubscribe(this, &ISController::OnInterstitialShown);
  sdk.InterstitialShowFailed().Unsubscribe(this, &ISController::OnInterstitialShowFailed);
  sdk.InterstitialClicked().Unsubscribe(this, &ISController::OnInterstitialClicked);
  sdk.InterstitialOpened().Unsubscribe(this, &ISController::OnInterstitialOpened);
  sdk.InterstitialClosed().Unsubscribe(this, &ISController::OnInterstitialClosed);
}

void ISController::LoadInterstitial() {
  MediationSdk& sdk = Sdk();
  // The check sees a ready advert, not a request still under way, so a call made during loading
  // reaches the SDK again. This is the one place that requests interstitials; the set-up, show,
  // failure and close paths all come through it.
  if (!sdk.IsInterstitialReady()) sdk.LoadInterstitial();
}

// Does not check readiness itself; callers ask IsReadyInterstitial first.
void ISController::ShowInterstitial() {
  platform::log::Info("agent show interstitial");
  Sdk().ShowInterstitial();
  // Does nothing if the SDK still counts the advert just shown as ready; OnInterstitialClosed then
  // places the order.
  LoadInterstitial();
  platform::log::Info("Show Interstitial");
}

bool ISController::IsReadyInterstitial() { return Sdk().IsInterstitialReady(); }

void ISController::RestartInterstitialInterval() { _isAvaibleInterstitial = false; }

// ---- rewarded videos ---------------------------------------------------------------------

void ISController::InitializeRewarded() {
  MediationSdk& sdk = Sdk();
  sdk.RewardedVideoOpened().Subscribe(this, &ISController::OnRewardedVideoAdOpened);
  sdk.RewardedVideoClicked().Subscribe(this, &ISController::OnRewardedVideoAdClicked);
  sdk.RewardedVideoClosed().Subscribe(this, &ISController::OnRewardedVideoAdClosed);
  sdk.RewardedVideoAvailabilityChanged().Subscribe(this, &ISController::OnRewardedVideoAvailabilityChanged);
  sdk.RewardedVideoStarted().Subscribe(this, &ISController::OnRewardedVideoAdStarted);
  sdk.RewardedVideoEnded().Subscribe(this, &ISController::OnRewardedVideoAdEnded);
  sdk.RewardedVideoRewarded().Subscribe(this, &ISController::OnRewardedVideoAdRewarded);
  sdk.RewardedVideoShowFailed().Subscribe(this, &ISController::OnRewardedVideoAdShowFailed);
  // Requests a video only when none is available, the same test that ShowRewarded and
  // OnRewardedVideoAdClosed make.
  if (!sdk.IsRewardedVideoAvailable()) sdk.LoadRewardedVideo();
}

void ISController::UnsubscribeRewarded() {
  MediationSdk& sdk = Sdk();
  sdk.RewardedVideoOpened().Unsubscribe(this, &ISController::OnRewardedVideoAdOpened);
  sdk.RewardedVideoClicked().Unsubscribe(this, &ISController::OnRewardedVideoAdClicked);
  sdk.RewardedVideoClosed().Unsubscribe(this, &ISController::OnRewardedVideoAdClosed);
  sdk.RewardedVideoAvailabilityChanged().Unsubscribe(this, &ISController::OnRewardedVideoAvailabilityChanged);
  sdk.RewardedVideoStarted().Unsubscribe(this, &ISController::OnRewardedVideoAdStarted);
  sdk.RewardedVideoEnded().Unsubscribe(this, &ISController::OnRewardedVideoAdEnded);
  sdk.RewardedVideoRewarded().Unsubscribe(this, &ISController::OnRewardedVideoAdRewarded);
  sdk.RewardedVideoShowFailed().Unsubscribe(this, &ISController::OnRewardedVideoAdShowFailed);
}

void ISController::ShowRewarded() {
  MediationSdk& sdk = Sdk();
  sdk.ShowRewardedVideo();
  // Availability is read after the show request, so a further video the SDK already holds prevents
  // a needless load.
  if (!sdk.IsRewardedVideoAvailable()) sdk.LoadRewardedVideo();
}

bool ISController::IsReadyRewarded() { return Sdk().IsRewardedVideoAvailable(); }

// ---- lifecycle ---------------------------------------------------------------------------

void ISController::OnSdkInitialized() {
  Sdk().ValidateIntegration();
  LoadInterstitial();
  platform::log::Info("SDK initialized");
  // Raised last, so listeners run with the interstitial already requested.
  Raise(_initializationCompleted);
}

void ISController::OnApplicationPause(bool paused) { Sdk().SetPauseState(paused); }

void ISController::OnDestroy() {
  // At the end of the run the SDK may already be gone with its engine.
  MediationSdk* sdk = MediationSdk::CurrentIfAny();
  // The unsubscribe methods below fetch the SDK through Sdk(), so they may run only once one is
  // known to exist.
  if (!sdk) return;
  sdk->InitializationCompleted().Unsubscribe(this, &ISController::OnSdkInitialized);
  UnsubscribeBanner();
  UnsubscribeInterstitial();
  UnsubscribeRewarded();
}

void ISController::DescribeFields(platform::FieldList<ISController>& f) {
  f.Field("_secondsInterval", &ISController::_secondsInterval);
}

// ---- notification handlers ---------------------------------------------------------------

void ISController::OnBannerLoaded(const AdInfo& info) { platform::log::Info("Banner is loaded " + info.ToString()); }

// Only logs: unlike a failed interstitial load, a failed banner load is not requested again here.
void ISController::OnBannerFailedToLoad(const AdError& error) {
  platform::log::Warning("Banner is failed to load " + CodeAndDescription(error));
}

void ISController::OnBannerClicked(const AdInfo& info) {
  platform::log::Info("Banner is being clicked " + info.ToString());
}

void ISController::OnBannerScreenPresented(const AdInfo& info) {
  platform::log::Info("banner screen presented " + info.ToString());
}

void ISController::OnBannerScreenDismissed(const AdInfo& info) {
  platform::log::Info("banner screen dismissed " + info.ToString());
}

void ISController::OnBannerLeftApplication(const AdInfo& info) {
  platform::log::Info("banner left app " + info.ToString());
}

void ISController::OnInterstitialReady() { platform::log::Info("Interstitial is ready"); }

void ISController::OnInterstitialFailedToLoad(const AdError& error) {
  platform::log::Warning("Interstitial is failed to load " + CodeAndDescription(error));
  // Orders a replacement after every failed load, with no delay or limit of its own; the pace
  // depends on how soon the SDK reports the next failure.
  LoadInterstitial();
}

void ISController::OnInterstitialShown() { platform::log::Info("Interstitial is shown"); }

void ISController::OnInterstitialShowFailed(const AdError& error) {
  platform::log::Warning("Interstitial is failed to show " + CodeAndDescription(error));
  // The next advert is ordered before the listeners hear of the failure, so an error thrown by one
  // of them cannot stop the order.
  LoadInterstitial();
  Raise(_interstitialShowFailed);
}

void ISController::OnInterstitialClicked() { platform::log::Info("Interstitial is being clicked"); }

void ISController::OnInterstitialOpened() {
  platform::log::Info("interstitial opened");
  Raise(_interstitialOpened);
}

void ISController::OnInterstitialClosed() {
  platform::log::Info("Interstitial is Closed");
  LoadInterstitial();
  Raise(_interstitialClosed);
}

void ISController::OnRewardedVideoAdOpened() { platform::log::Info("Rewarded opened"); }

void ISController::OnRewardedVideoAdClicked(const Placement&) { platform::log::Info("Rewarded clicked"); }

void ISController::OnRewardedVideoAdClosed() {
  platform::log::Info("Rewarded closed");
  // Listeners run before the reload, the reverse of the interstitial order. Availability is read
  // after them, so it already reflects a video that a listener has just shown.
  Raise(_rewardedClosed);
  MediationSdk& sdk = Sdk();
  if (!sdk.IsRewardedVideoAvailable()) sdk.LoadRewardedVideo();
}

// Nothing to record, since IsReadyRewarded asks the SDK directly.
void ISController::OnRewardedVideoAvailabilityChanged(const bool&) {}

// The start of playback, not the opening of the video, is what listeners receive as shown.
void ISController::OnRewardedVideoAdStarted() {
  platform::log::Info("Rewarded start");
  Raise(_rewardedShown);
}

void ISController::OnRewardedVideoAdEnded() { platform::log::Info("Rewarded is ended"); }

// The reward is passed on separately from the close, so listeners must combine the two themselves.
// The placement is ignored: a reward from any placement counts the same.
void ISController::OnRewardedVideoAdRewarded(const Placement&) {
  platform::log::Info("Rewarded is completed");
  Raise(_rewardedCompleted);
}

// Orders no new video; ShowRewarded has already made its own availability check right after the
// show request.
void ISController::OnRewardedVideoAdShowFailed(const AdError& error) {
  platform::log::Warning("Rewarded is failed to show because of " + error.ToString());
  Raise(_rewardedShowFailed);
}

}  // namespace Quennet::Ads
