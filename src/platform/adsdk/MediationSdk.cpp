/*
 * Simulates an advert network on the engine's clock. Load calls record a request with a due time;
 * Step, run from a Late hook, completes initialisation, finishes due loads, advances the advert on
 * screen and delivers notifications. Results go through queue_, so listeners hear them from
 * DeliverPending and not inside the call that caused them. A full-screen slot goes from Empty
 * through Loading to Ready and is Empty again once shown, while the banner has a pending load, a
 * loaded banner and a wanted flag. NextDue tells the engine when Step next has work.
 */
#include "platform/adsdk/MediationSdk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/base/Log.h"

namespace platform::adsdk {
namespace {

// Frame times are sums of 1/60 s steps: compare with some slack.
constexpr double kSlack = 1e-6;
constexpr std::size_t kCallsKept = 2048;

bool IsValidAppKey(std::string_view key) {
  return key.size() == 9 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

std::string JoinUnits(const std::vector<AdUnit>& units) {
  std::string joined;
  for (AdUnit unit : units) joined += (joined.empty() ? "" : ", ") + std::string(ToText(unit));
  return joined;
}

// The enumerator's value indexes forcedFill_, failedLoads_ and forcedShowFailure_, so the enum has
// to keep counting from 0 without gaps.
std::size_t IndexOf(AdUnit unit) { return static_cast<std::size_t>(unit); }

// Rounds up, so 4.2 s left reads 5 and 0 appears only at the end. The slack keeps 4.0000001 at 4
// instead of 5, and the max keeps a late frame from going negative.
int WholeSecondsLeft(double seconds) { return static_cast<int>(std::ceil(std::max(0.0, seconds - kSlack))); }

}  // namespace

MediationSdk* MediationSdk::CurrentIfAny() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().GetServices().Find<MediationSdk>();
}

MediationSdk& MediationSdk::Current() {
  if (auto* sdk = CurrentIfAny()) return *sdk;
  Engine& engine = Engine::Current();
  // The engine owns the SDK as a service: it goes with the engine, after the engine's
  // scenes are gone, and its step hook goes with it.
  auto& sdk = engine.GetServices().GetOrAdd<MediationSdk>(
      [&engine] { return std::shared_ptr<MediationSdk>(new MediationSdk(engine)); });
  // Reached only when the lookup above found no SDK, so an engine's SDK does not get a second step
  // hook.
  engine.AddHook(FramePhase::Late, [&sdk] { sdk.Step(); }, [&sdk] { return sdk.NextDue(); });
  return sdk;
}

// random_ takes its seed from settings_, so settings_ has to be declared before it.
MediationSdk::MediationSdk(Engine& engine)
    : engine_(engine),
      random_(settings_.seed),
      overlay_(engine, {[this] { OnBannerClicked(); }, [this] { OnAdvertClicked(); }, [this] { CloseAdvert(); }}) {}

// The engine is being torn down when this runs: touch nothing of it.
MediationSdk::~MediationSdk() = default;

double MediationSdk::Now() const { return engine_.Now(); }

void MediationSdk::Record(std::string call) {
  // At 4096 entries the oldest 2048 go in one erase, so the shifting is paid for once in 2048
  // calls and at least the latest 2048 stay readable.
  if (calls_.size() >= 2 * kCallsKept) calls_.erase(calls_.begin(), calls_.begin() + kCallsKept);
  calls_.push_back(std::move(call));
}

// ---- operations ------------------------------------------------------------------------

void MediationSdk::Init(std::string_view appKey, const std::vector<AdUnit>& units) {
  Record("Init(" + JoinUnits(units) + ")");
  // A failed initialisation is not caught here, so a malformed key can be followed by another Init
  // with a good one.
  if (initState_ == InitState::Initialising || initState_ == InitState::Ready) {
    log::Warning("Ad SDK: Init was called again; the first initialisation stands");
    return;
  }
  units_ = units;
  if (!IsValidAppKey(appKey)) {
    initState_ = InitState::Failed;
    log::Warning("Ad SDK: the application key is not valid (it must be 9 digits or lowercase letters); "
                 "the SDK is not initialised");
    // Held loads must still finish. LoadError now fails them, and a waiting interstitial or banner
    // request gets its load-failed notification.
    ReleaseHeldLoads();
    return;
  }
  if (units.empty()) log::Warning("Ad SDK: initialised without ad units; no advert can load");
  initState_ = InitState::Initialising;
  initDue_ = Now() + settings_.initDelaySeconds;
}

void MediationSdk::ValidateIntegration() {
  Record("ValidateIntegration");
  std::string key = initState_ == InitState::NotStarted ? "not given yet"
                    : initState_ == InitState::Failed   ? "malformed"
                                                        : "well formed";
  log::Info("Ad SDK integration check: application key " + key + "; ad units: " +
            (units_.empty() ? std::string("none") : JoinUnits(units_)) + "; network: simulated, seed " +
            std::to_string(settings_.seed));
}

void MediationSdk::LoadBanner(AdSize size, AdPosition position) {
  Record("LoadBanner(" + std::string(ToText(size)) + ", " + std::string(ToText(position)) + ")");
  // Replaces a load still pending, whose outcome is then never reported. A banner already loaded
  // stays until the new load succeeds. While the load is held its due time does not count;
  // ReleaseHeldLoads sets a new one.
  bannerLoad_ = BannerLoad{size, position, Now() + settings_.loadLatencySeconds + FailedLoadDelay(AdUnit::Banner),
                           IsWaitingForInit(), ++nextLoadOrder_};
}

void MediationSdk::DisplayBanner() {
  Record("DisplayBanner");
  // The wish is kept apart from the load, so displaying before the banner has arrived works:
  // FinishBannerLoad refreshes again.
  bannerWanted_ = true;
  RefreshBanner();
}

void MediationSdk::HideBanner() {
  Record("HideBanner");
  bannerWanted_ = false;
  RefreshBanner();
}

bool MediationSdk::IsInterstitialReady() const { return interstitial_.state == FullScreenSlot::State::Ready; }

void MediationSdk::LoadInterstitial() {
  Record("LoadInterstitial");
  StartLoad(interstitial_);
}

void MediationSdk::ShowInterstitial() {
  Record("ShowInterstitial");
  Show(interstitial_);
}

bool MediationSdk::IsRewardedVideoAvailable() const { return rewarded_.state == FullScreenSlot::State::Ready; }

void MediationSdk::LoadRewardedVideo() {
  Record("LoadRewardedVideo");
  StartLoad(rewarded_);
}

void MediationSdk::ShowRewardedVideo() {
  Record("ShowRewardedVideo");
  Show(rewarded_);
}

void MediationSdk::SetPauseState(bool paused) {
  Record(paused ? "SetPauseState(true)" : "SetPauseState(false)");
  // A repeated pause must not move pausedAt_, or the time already spent paused would be lost.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    pausedAt_ = Now();
  } else if (onScreen_ && !onScreen_->countdownOver) {
    // Moves the end by the length of the pause: paused at 10 with the end at 13 and resumed at 60,
    // the countdown ends at 63, still 3 s away.
    onScreen_->countdownEnds += Now() - pausedAt_;
  }
}

// ---- the simulated network -------------------------------------------------------------

void MediationSdk::Configure(const NetworkSettings& settings) {
  // Reseeding restarts the random sequence, even with an unchanged seed. Due times already set
  // keep the values worked out from the old settings.
  settings_ = settings;
  random_.Reseed(settings_.seed);
}

void MediationSdk::LoadSettingsFile(const std::filesystem::path& file) { Configure(NetworkSettings::FromFile(file)); }

void MediationSdk::SetSeed(std::uint32_t seed) {
  settings_.seed = seed;
  random_.Reseed(seed);
}

void MediationSdk::ForceFill(AdUnit unit, bool fill) {
  // Decides later loads in LoadError, and acts now as well: a forced fill makes a full-screen slot
  // Ready even if no load was asked for, and makes a pending banner load due at once. Forcing no
  // fill empties a ready slot but leaves a loaded banner alone.
  forcedFill_[IndexOf(unit)] = fill;
  // Ends the pacing, so the next load does not wait for earlier failures.
  if (fill) failedLoads_[IndexOf(unit)] = 0;
  if (unit == AdUnit::Banner) {
    if (fill && bannerLoad_) {
      bannerLoad_->held = false;
      bannerLoad_->due = Now();
    }
    return;
  }
  FullScreenSlot& slot = SlotOf(unit);
  const bool ready = slot.state == FullScreenSlot::State::Ready;
  if (fill && !ready) {
    slot.state = FullScreenSlot::State::Ready;
    slot.held = false;
    QueueReady(slot);
  } else if (!fill && ready) {
    slot.state = FullScreenSlot::State::Empty;
    if (unit == AdUnit::RewardedVideo) Queue(rewardedVideoAvailabilityChanged_, false);
  }
}

void MediationSdk::ForceShowFailure(AdUnit unit, bool fail) { forcedShowFailure_[IndexOf(unit)] = fail; }

// Serves the close button, autoClose_ and direct calls alike. It does not wait for the countdown:
// a rewarded video closed before its end queues no reward.
bool MediationSdk::CloseAdvert() {
  if (!onScreen_) return false;
  // Copied out, because the reset destroys it and the choice of notification still needs it.
  const AdUnit unit = onScreen_->unit;
  onScreen_.reset();
  overlay_.HideAdvert();
  Queue(unit == AdUnit::Interstitial ? interstitialClosed_ : rewardedVideoClosed_);
  return true;
}

std::optional<AdUnit> MediationSdk::AdvertOnScreen() const {
  if (!onScreen_) return std::nullopt;
  return onScreen_->unit;
}

std::optional<AdSize> MediationSdk::LoadedBannerSize() const {
  if (!loadedBanner_) return std::nullopt;
  return loadedBanner_->size;
}

std::optional<AdPosition> MediationSdk::LoadedBannerPosition() const {
  if (!loadedBanner_) return std::nullopt;
  return loadedBanner_->position;
}

// ---- test seam -------------------------------------------------------------------------

void MediationSdk::SetReady(AdUnit unit, bool ready) {
  // Sets the state directly and queues no notification, unlike ForceFill. A banner takes the size
  // and position of a pending load, or standard at the top without one, and that load is then
  // dropped.
  if (unit == AdUnit::Banner) {
    if (ready) {
      LoadedBanner banner{AdSize::Standard, AdPosition::Top, ++bannerSerial_};
      if (bannerLoad_) banner = {bannerLoad_->size, bannerLoad_->position, bannerSerial_};
      loadedBanner_ = banner;
    } else {
      loadedBanner_.reset();
    }
    bannerLoad_.reset();
    RefreshBanner();
    return;
  }
  FullScreenSlot& slot = SlotOf(unit);
  slot.state = ready ? FullScreenSlot::State::Ready : FullScreenSlot::State::Empty;
  slot.held = false;
}

void MediationSdk::DeliverPending() {
  // Notifications that handlers cause now wait for the next delivery.
  auto pending = std::move(queue_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before handlers add
  // to it.
  queue_.clear();
  for (auto& deliver : pending) deliver();
}

// ---- the step --------------------------------------------------------------------------

void MediationSdk::Step() {
  // The order matters: initialisation goes first, so its completion is queued ahead of the results
  // of the loads it releases, and delivery goes last, so what this step queues also leaves in this
  // step.
  const double now = Now();
  if (initState_ == InitState::Initialising && now + kSlack >= initDue_) {
    initState_ = InitState::Ready;
    Queue(initializationCompleted_);
    ReleaseHeldLoads();
  }
  FinishDueLoads(now);
  AdvanceAdvert(now);
  DeliverPending();
}

double MediationSdk::NextDue() const {
  // Waiting notifications need a step right away, whatever the timers say.
  if (!queue_.empty()) return Now();
  // Step compares with slack: it acts from kSlack before each time.
  double due = std::numeric_limits<double>::infinity();
  if (initState_ == InitState::Initialising) due = std::min(due, initDue_ - kSlack);
  for (const FullScreenSlot* slot : {&interstitial_, &rewarded_})
    if (slot->state == FullScreenSlot::State::Loading && !slot->held) due = std::min(due, slot->due - kSlack);
  if (bannerLoad_ && !bannerLoad_->held) due = std::min(due, bannerLoad_->due - kSlack);
  if (onScreen_ && !paused_) {
    // After the countdown the advert just waits to be closed, so it adds no due time unless
    // autoClose_ is to close it.
    if (onScreen_->countdownOver) return autoClose_ ? Now() : due;
    // The next whole second the countdown shows, or its end.
    const int shown = WholeSecondsLeft(onScreen_->countdownEnds - Now());
    // With 3.4 s left the display reads 4 and changes when 3 s are left, so the due time is the
    // end minus 3. Once it reads 1, the next event is the end itself.
    due = std::min(due, onScreen_->countdownEnds - std::max(0, shown - 1) - kSlack);
  }
  return due;
}

// ---- internals -------------------------------------------------------------------------

bool MediationSdk::IsWaitingForInit() const {
  return initState_ == InitState::NotStarted || initState_ == InitState::Initialising;
}

bool MediationSdk::HasUnit(AdUnit unit) const { return std::find(units_.begin(), units_.end(), unit) != units_.end(); }

// Has no slot for the banner and would return rewarded_ for it, so callers deal with
// AdUnit::Banner first.
MediationSdk::FullScreenSlot& MediationSdk::SlotOf(AdUnit unit) {
  return unit == AdUnit::Interstitial ? interstitial_ : rewarded_;
}

std::optional<AdError> MediationSdk::LoadError(AdUnit unit) {
  if (initState_ == InitState::Failed) return AdError{AdError::kNotInitialised, "The SDK is not initialised"};
  if (!HasUnit(unit))
    return AdError{AdError::kUnitNotInitialised, "The ad unit " + std::string(ToText(unit)) + " was not initialised"};
  // Drawn even when a forced value overrides it, so forcing a unit does not change the number of
  // draws and shift later seeded outcomes.
  bool filled = random_.Chance(settings_.FillOf(unit));
  if (const auto& forced = forcedFill_[IndexOf(unit)]) filled = *forced;
  if (!filled) return AdError{AdError::kNoFill, "No fill"};
  return std::nullopt;
}

double MediationSdk::FailedLoadDelay(AdUnit unit) const {
  const int failures = failedLoads_[IndexOf(unit)];
  if (failures == 0) return 0;
  // Doubles with each failure in a row: with a base of 2 s and a cap of 10 s, the delays are 2, 4,
  // 8 and then 10.
  const double delay = settings_.failedLoadDelaySeconds * std::ldexp(1.0, failures - 1);
  return std::min(delay, settings_.failedLoadDelayCapSeconds);
}

void MediationSdk::CountLoad(AdUnit unit, const std::optional<AdError>& error) {
  int& failures = failedLoads_[IndexOf(unit)];
  // Only the network's "no fill" paces: a client error is not the network's to slow down.
  // Past 2^60 the doubling only ever meets the cap; the count stops there.
  if (!error) failures = 0;
  else if (error->code == AdError::kNoFill) failures = std::min(failures + 1, 60);
}

void MediationSdk::ReleaseHeldLoads() {
  // The latency counts from the release, not from the request, so held loads do not all finish the
  // instant initialisation ends.
  const double due = Now() + settings_.loadLatencySeconds;
  for (FullScreenSlot* slot : {&interstitial_, &rewarded_})
    if (slot->held) {
      slot->held = false;
      slot->due = due;
    }
  if (bannerLoad_ && bannerLoad_->held) {
    bannerLoad_->held = false;
    bannerLoad_->due = due;
  }
}

void MediationSdk::StartLoad(FullScreenSlot& slot) {
  // A slot that is loading or ready ignores the request, so repeated calls neither push back the
  // due time nor discard an advert.
  if (slot.state != FullScreenSlot::State::Empty) return;
  slot.state = FullScreenSlot::State::Loading;
  slot.due = Now() + settings_.loadLatencySeconds + FailedLoadDelay(slot.unit);
  slot.held = IsWaitingForInit();
  slot.order = ++nextLoadOrder_;
}

void MediationSdk::FinishDueLoads(double now) {
  struct Due {
    std::uint64_t order;
    FullScreenSlot* slot;  // null: the banner
  };
  // Collected before any is finished, because FinishLoad may give a rewarded slot a new due time
  // and order. Even with no latency, that retry waits for a later step.
  std::vector<Due> due;
  for (FullScreenSlot* slot : {&interstitial_, &rewarded_})
    if (slot->state == FullScreenSlot::State::Loading && !slot->held && now + kSlack >= slot->due)
      due.push_back({slot->order, slot});
  if (bannerLoad_ && !bannerLoad_->held && now + kSlack >= bannerLoad_->due) due.push_back({bannerLoad_->order, nullptr});
  // Loads due in the same step finish in the order they were requested, which fixes the order of
  // both the random draws and the notifications.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  for (const Due& load : due) {
    if (load.slot)
      FinishLoad(*load.slot, now);
    else
      FinishBannerLoad();
  }
}

void MediationSdk::FinishLoad(FullScreenSlot& slot, double now) {
  auto error = LoadError(slot.unit);
  CountLoad(slot.unit, error);
  if (!error) {
    slot.state = FullScreenSlot::State::Ready;
    QueueReady(slot);
  } else if (slot.unit == AdUnit::RewardedVideo) {
    // A rewarded video retries by itself: the slot stays in Loading and no failure is reported.
    // CountLoad has already counted a "no fill", so the delay includes this one.
    slot.due = now + settings_.loadLatencySeconds + FailedLoadDelay(slot.unit);
    slot.order = ++nextLoadOrder_;
  } else {
    slot.state = FullScreenSlot::State::Empty;
    Queue(interstitialLoadFailed_, *error);
  }
}

void MediationSdk::FinishBannerLoad() {
  // Copied before the reset, since the size and position are needed once the load has succeeded.
  BannerLoad load = *bannerLoad_;
  bannerLoad_.reset();
  auto error = LoadError(AdUnit::Banner);
  CountLoad(AdUnit::Banner, error);
  if (error) {
    Queue(bannerLoadFailed_, *error);
    return;
  }
  // Set before the two calls below, which both read it. On a failure the return above leaves the
  // previous banner in place.
  loadedBanner_ = LoadedBanner{load.size, load.position, ++bannerSerial_};
  RefreshBanner();
  Queue(bannerLoaded_, BannerInfo());
}

void MediationSdk::QueueReady(const FullScreenSlot& slot) {
  if (slot.unit == AdUnit::Interstitial)
    Queue(interstitialReady_);
  else
    Queue(rewardedVideoAvailabilityChanged_, true);
}

void MediationSdk::Show(FullScreenSlot& slot) {
  const bool rewarded = slot.unit == AdUnit::RewardedVideo;
  auto& failed = rewarded ? rewardedVideoShowFailed_ : interstitialShowFailed_;
  // Tested before the slot is touched, so a show refused because of another advert does not use up
  // the ready one.
  if (onScreen_) {
    Queue(failed, AdError{AdError::kAdvertOnScreen, "Another advert is on screen"});
    return;
  }
  if (slot.state != FullScreenSlot::State::Ready) {
    Queue(failed, AdError{AdError::kNoAdvertReady,
                          rewarded ? "No rewarded video is available" : "No interstitial is ready"});
    return;
  }
  // The advert is used up before it is known whether it can be shown, so a failed show needs a new
  // load as well.
  slot.state = FullScreenSlot::State::Empty;
  if (rewarded) Queue(rewardedVideoAvailabilityChanged_, false);
  // The draw stands first, so || cannot skip it when a failure is forced and the random sequence
  // stays in step.
  const bool fails = random_.Chance(settings_.showFailure) || forcedShowFailure_[IndexOf(slot.unit)];
  if (fails) {
    Queue(failed, AdError{AdError::kShowFailed, "The advert could not be shown"});
    return;
  }
  const double seconds = rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  onScreen_ = OnScreen{slot.unit, Now() + seconds};
  // An advert opened during a pause starts counting on resume. Without this, the time paused
  // before it opened would be added to its countdown too.
  if (paused_) pausedAt_ = Now();
  overlay_.ShowAdvert(slot.unit, WholeSecondsLeft(seconds));
  if (rewarded) {
    Queue(rewardedVideoOpened_);
    Queue(rewardedVideoStarted_);
  } else {
    Queue(interstitialOpened_);
    Queue(interstitialShowSucceeded_);
  }
}

void MediationSdk::AdvanceAdvert(double now) {
  if (!onScreen_ || paused_) return;
  // countdownOver lets the end be handled once, although later steps still pass here while the
  // advert is open; otherwise the reward would be queued again.
  if (!onScreen_->countdownOver) {
    const double left = onScreen_->countdownEnds - now;
    if (left > kSlack) {
      overlay_.SetCountdown(WholeSecondsLeft(left));
      return;
    }
    onScreen_->countdownOver = true;
    overlay_.EndCountdown();
    if (onScreen_->unit == AdUnit::RewardedVideo) {
      Queue(rewardedVideoRewarded_, Placement{});
      Queue(rewardedVideoEnded_);
    }
  }
  // Runs in the step that ends the countdown, so the reward and the end are queued before the
  // close.
  if (autoClose_) CloseAdvert();
}

void MediationSdk::RefreshBanner() {
  // Needs both a loaded banner and the wish to show it, in whichever order they came. Code that
  // changes either one has to call this afterwards.
  if (loadedBanner_ && bannerWanted_)
    overlay_.ShowBanner(loadedBanner_->size, loadedBanner_->position);
  else
    overlay_.HideBanner();
}

AdInfo MediationSdk::BannerInfo() const {
  AdInfo info;
  info.adUnit = std::string(ToText(AdUnit::Banner));
  info.adNetwork = "simulated";
  // Without a loaded banner this gives "banner-0" and an empty size.
  info.instanceId = "banner-" + std::to_string(loadedBanner_ ? loadedBanner_->serial : 0);
  info.adSize = loadedBanner_ ? std::string(ToText(loadedBanner_->size)) : "";
  return info;
}

void MediationSdk::OnAdvertClicked() {
  // A click on an advert leaves it open and its countdown running; it only queues a notification.
  if (!onScreen_) return;
  if (onScreen_->unit == AdUnit::Interstitial)
    Queue(interstitialClicked_);
  else
    Queue(rewardedVideoClicked_, Placement{});
}

void MediationSdk::OnBannerClicked() {
  if (!loadedBanner_) return;
  // The advertiser's page would open outside the app.
  Queue(bannerClicked_, BannerInfo());
  Queue(bannerLeftApplication_, BannerInfo());
}

}  // namespace platform::adsdk
