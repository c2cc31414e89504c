#pragma once
// MediationSdk: the ad-mediation SDK the app drives, backed by a simulated ad network.
//
// Surface: subscribe and unsubscribe handlers per notification; Init with an application
// key and the ad units; banners (load in a size and position, display, hide);
// interstitials and rewarded videos (readiness, load, show); an integration check; the
// app's pause state.
//
// Delivery: every notification is queued when it happens and delivered, in order, from
// the SDK's per-frame step, which runs in the engine's late phase on the main thread.
// Nothing reaches a handler from inside the call that caused it; notifications that
// handlers cause go out in the next frame.
//
// The network: Init completes after its delay (a malformed key logs a warning and never
// completes); loads wait for initialisation, then fill or fail after the load latency by
// the fill of their format, drawn from a seeded random source, so a run with the same
// seed and the same calls repeats exactly. One load per format is in flight at a time.
// Showing consumes the loaded advert. A shown advert counts down (its duration), then
// shows its close button; a rewarded video reports the reward when its countdown ends,
// and a close before that closes it without the reward. Every show ends with either the
// closed or the show-failed notification. A failed rewarded load is retried after the load
// latency without a notification, as automatic rewarded loading does, so a rewarded video
// once asked for stays on order until it fills. After a failed load of a format, its next
// load is answered later (after no fill) by the settings' failed-load delay, doubling with each failure up
// to its cap and reset by a fill (a forced fill included), so a client that asks again at
// once is paced as a real network paces it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdInfo.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/NetworkSettings.h"
#include "platform/adsdk/Notification.h"
#include "platform/adsdk/Placement.h"
#include "platform/adsdk/RandomSource.h"

namespace platform {
class Engine;
}

namespace platform::adsdk {

class MediationSdk {
 public:
  enum class InitState { NotStarted, Initialising, Ready, Failed };

  // The SDK of the current engine, made with default settings on first use. It lives as
  // long as that engine (which owns its per-frame step) and must be used on its thread.
  static MediationSdk& Current();
  // The same, or null when the current engine has none yet (or there is no engine).
  static MediationSdk* CurrentIfAny();

  MediationSdk(const MediationSdk&) = delete;
  MediationSdk& operator=(const MediationSdk&) = delete;
  ~MediationSdk();

  // ---- notifications -----------------------------------------------------------------
  Notification<>& InitializationCompleted() { return initializationCompleted_; }
  Notification<AdInfo>& BannerLoaded() { return bannerLoaded_; }
  Notification<AdError>& BannerLoadFailed() { return bannerLoadFailed_; }
  Notification<AdInfo>& BannerClicked() { return bannerClicked_; }
  Notification<AdInfo>& BannerScreenPresented() { return bannerScreenPresented_; }
  Notification<AdInfo>& BannerScreenDismissed() { return bannerScreenDismissed_; }
  Notification<AdInfo>& BannerLeftApplication() { return bannerLeftApplication_; }
  Notification<>& InterstitialReady() { return interstitialReady_; }
  Notification<AdError>& InterstitialLoadFailed() { return interstitialLoadFailed_; }
  Notification<>& InterstitialShowSucceeded() { return interstitialShowSucceeded_; }
  Notification<AdError>& InterstitialShowFailed() { return interstitialShowFailed_; }
  Notification<>& InterstitialClicked() { return interstitialClicked_; }
  Notification<>& InterstitialOpened() { return interstitialOpened_; }
  Notification<>& InterstitialClosed() { return interstitialClosed_; }
  Notification<>& RewardedVideoOpened() { return rewardedVideoOpened_; }
  Notification<Placement>& RewardedVideoClicked() { return rewardedVideoClicked_; }
  Notification<>& RewardedVideoClosed() { return rewardedVideoClosed_; }
  Notification<bool>& RewardedVideoAvailabilityChanged() { return rewardedVideoAvailabilityChanged_; }
  Notification<>& RewardedVideoStarted() { return rewardedVideoStarted_; }
  Notification<>& RewardedVideoEnded() { return rewardedVideoEnded_; }
  Notification<Placement>& RewardedVideoRewarded() { return rewardedVideoRewarded_; }
  Notification<AdError>& RewardedVideoShowFailed() { return rewardedVideoShowFailed_; }

  // ---- operations --------------------------------------------------------------------
  // Starts initialisation; InitializationCompleted follows after the delay. A key that is
  // not 9 digits or lowercase letters logs a warning (never the key) and the SDK stays
  // uninitialised: nothing is notified and loads fail. A second Init while initialising
  // or initialised is ignored with a warning.
  void Init(std::string_view appKey, const std::vector<AdUnit>& units);
  // Logs what it checked: the key's form (never the key), the ad units, the network.
  void ValidateIntegration();
  // Prepares a banner; BannerLoaded or BannerLoadFailed follows. The banner shown before
  // stays until the new one has filled.
  void LoadBanner(AdSize size, AdPosition position);
  // The loaded banner shows (now, or once loaded) or hides. A banner shows unless hidden.
  void DisplayBanner();
  void HideBanner();
  bool IsInterstitialReady() const;
  // Starts a load unless one is in flight or an interstitial is ready; InterstitialReady
  // or InterstitialLoadFailed follows.
  void LoadInterstitial();
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const;
  // Starts a load unless one is in flight or a video is available; availability changes
  // to true once it fills.
  void LoadRewardedVideo();
  void ShowRewardedVideo();
  // True while the app is paused; an advert's countdown holds meanwhile.
  void SetPauseState(bool paused);

  // ---- the simulated network -----------------------------------------------------------
  // Replaces the settings and reseeds the random source from them.
  void Configure(const NetworkSettings& settings);
  // Configure from a JSON file; throws SettingsError naming the file and the key.
  void LoadSettingsFile(const std::filesystem::path& file);
  // Reseeds the random source (after Configure, to override the file's seed).
  void SetSeed(std::uint32_t seed);
  const NetworkSettings& Settings() const noexcept { return settings_; }
  // Whether an advert closes itself once its countdown is over (headless runs), instead
  // of waiting for its close button.
  void SetAutoClose(bool autoClose) noexcept { autoClose_ = autoClose; }
  bool AutoClose() const noexcept { return autoClose_; }
  // Forces loads of `unit` to fill (on: an interstitial or rewarded video is ready at
  // once) or to fail (off: the loaded one is dropped).
  void ForceFill(AdUnit unit, bool fill);
  // Makes every show of `unit` fail (on) or follow the settings again (off).
  void ForceShowFailure(AdUnit unit, bool fail);
  // Taps the close button of the advert on screen, also before its countdown is over (a
  // rewarded video then closes without the reward). False when no advert is on screen.
  bool CloseAdvert();

  // ---- state ---------------------------------------------------------------------------
  InitState GetInitState() const noexcept { return initState_; }
  bool IsPaused() const noexcept { return paused_; }
  // The full-screen advert on screen, if any, and whether its countdown is over.
  std::optional<AdUnit> AdvertOnScreen() const;
  bool IsCountdownOver() const noexcept { return onScreen_ && onScreen_->countdownOver; }
  // The size and position of the loaded banner, if one has filled.
  std::optional<AdSize> LoadedBannerSize() const;
  std::optional<AdPosition> LoadedBannerPosition() const;
  bool IsBannerShown() const { return overlay_.IsBannerShown(); }
  const AdOverlay& Overlay() const noexcept { return overlay_; }

  // ---- test seam -----------------------------------------------------------------------
  // Sets readiness at once, without timing or notifications (a banner: loaded or not).
  void SetReady(AdUnit unit, bool ready);
  // The operations called, oldest first: "Init(interstitial, banner, rewardedVideo)",
  // "LoadBanner(standard, top)", "DisplayBanner", "ShowInterstitial", ... (never the key;
  // the newest 2048 or more are kept).
  const std::vector<std::string>& Calls() const noexcept { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Delivers the queued notifications now. Notifications fire directly through Raise.
  void DeliverPending();
  std::size_t PendingCount() const noexcept { return queue_.size(); }

  // The per-frame step: initialisation, loads and countdowns that are due, then delivery.
  void Step();
  // The frame time by which Step next has something to do (infinity: nothing until it is
  // called into), so the engine's loop may sleep until then.
  double NextDue() const;

 private:
  struct FullScreenSlot {
    enum class State { Empty, Loading, Ready };
    AdUnit unit;
    State state = State::Empty;
    double due = 0;
    bool held = false;  // asked for before initialisation ended
    std::uint64_t order = 0;  // loads due together finish in the order asked for
  };
  struct BannerLoad {
    AdSize size;
    AdPosition position;
    double due = 0;
    bool held = false;
    std::uint64_t order = 0;
  };
  struct LoadedBanner {
    AdSize size;
    AdPosition position;
    int serial;
  };
  struct OnScreen {
    AdUnit unit;
    double countdownEnds;
    bool countdownOver = false;
  };

  explicit MediationSdk(Engine& engine);

  template <class... A>
  void Queue(const Notification<A...>& notification, std::type_identity_t<A>... args) {
    queue_.push_back([&notification, ... values = std::move(args)] { notification.Raise(values...); });
  }
  void Record(std::string call);
  double Now() const;
  bool IsWaitingForInit() const;
  bool HasUnit(AdUnit unit) const;
  FullScreenSlot& SlotOf(AdUnit unit);
  std::optional<AdError> LoadError(AdUnit unit);
  void ReleaseHeldLoads();
  void StartLoad(FullScreenSlot& slot);
  double FailedLoadDelay(AdUnit unit) const;
  void CountLoad(AdUnit unit, const std::optional<AdError>& error);
  void FinishDueLoads(double now);
  void FinishLoad(FullScreenSlot& slot, double now);
  void FinishBannerLoad();
  void QueueReady(const FullScreenSlot& slot);
  void Show(FullScreenSlot& slot);
  void AdvanceAdvert(double now);
  void RefreshBanner();
  AdInfo BannerInfo() const;
  void OnAdvertClicked();
  void OnBannerClicked();

  Engine& engine_;
  NetworkSettings settings_;
  RandomSource random_;
  AdOverlay overlay_;
  bool autoClose_ = false;
  std::array<std::optional<bool>, 3> forcedFill_;
  std::array<bool, 3> forcedShowFailure_{};
  std::array<int, 3> failedLoads_{};  // failed loads in a row, per format

  InitState initState_ = InitState::NotStarted;
  double initDue_ = 0;
  std::vector<AdUnit> units_;
  FullScreenSlot interstitial_{AdUnit::Interstitial};
  FullScreenSlot rewarded_{AdUnit::RewardedVideo};
  std::optional<BannerLoad> bannerLoad_;
  std::optional<LoadedBanner> loadedBanner_;
  int bannerSerial_ = 0;
  std::uint64_t nextLoadOrder_ = 0;
  bool bannerWanted_ = true;
  std::optional<OnScreen> onScreen_;
  bool paused_ = false;
  double pausedAt_ = 0;

  std::vector<std::function<void()>> queue_;
  std::vector<std::string> calls_;

  Notification<> initializationCompleted_;
  Notification<AdInfo> bannerLoaded_;
  Notification<AdError> bannerLoadFailed_;
  Notification<AdInfo> bannerClicked_;
  Notification<AdInfo> bannerScreenPresented_;
  Notification<AdInfo> bannerScreenDismissed_;
  Notification<AdInfo> bannerLeftApplication_;
  Notification<> interstitialReady_;
  Notification<AdError> interstitialLoadFailed_;
  Notification<> interstitialShowSucceeded_;
  Notification<AdError> interstitialShowFailed_;
  Notification<> interstitialClicked_;
  Notification<> interstitialOpened_;
  Notification<> interstitialClosed_;
  Notification<> rewardedVideoOpened_;
  Notification<Placement> rewardedVideoClicked_;
  Notification<> rewardedVideoClosed_;
  Notification<bool> rewardedVideoAvailabilityChanged_;
  Notification<> rewardedVideoStarted_;
  Notification<> rewardedVideoEnded_;
  Notification<Placement> rewardedVideoRewarded_;
  Notification<AdError> rewardedVideoShowFailed_;
};

}  // namespace platform::adsdk
