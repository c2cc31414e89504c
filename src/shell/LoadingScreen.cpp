/*
 * Runs queued operations one at a time in one routine while a second routine moves the bar. The
 * two share the target progress, the slider and the canvas's enabled flag: operations set the
 * target, the bar routine climbs towards it, and disabling the canvas ends that routine.
 */
#include "shell/LoadingScreen.h"

#include <chrono>
#include <exception>
#include <functional>
#include <string>

#include "platform/async/Delay.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/services/Localization.h"

namespace Loading {
namespace {

constexpr const char* kFailedKey = "ui.loading.failed";
constexpr const char* kFailedText = "The catalogue could not be loaded.";

// The text of `key`, or `fallback` where the table has none; it must show even when the
// string table itself is what is broken.
std::string Translated(const std::string& key, const std::string& fallback) {
  if (key.empty()) return fallback;
  try {
    std::string text = platform::Localization::GetLocalizedString("translations", key);
    // A missing entry comes back as a marker text and not as an error, so it has to be compared to
    // be noticed.
    if (text != platform::Localization::MissingMarker("translations", key)) return text;
  } catch (const std::exception& error) {
    platform::log::Warning("The loading screen's text " + key + " is unavailable: " + error.what());
  }
  return fallback;
}

}  // namespace

using namespace std::chrono_literals;

void LoadingScreen::Awake() {
  instance_ = this;
  GetObject().KeepAcrossScenes();
}

void LoadingScreen::OnDestroy() {
  // Only the end of the run destroys it; a stale pointer must not outlive it.
  if (*instance_ == this) instance_ = nullptr;
}

void LoadingScreen::Load(LoadingQueue loadingOperations) { StartRoutine(LoadAll(std::move(loadingOperations))); }

platform::Task<> LoadingScreen::LoadAll(LoadingQueue loadingOperations) {
  _canvas->SetEnabled(true);
  // Started after the canvas is enabled, because its loop ends as soon as it finds the canvas
  // disabled.
  StartRoutine(UpdateProgressBar());
  for (const auto& operation : loadingOperations) {
    // Without this the bar would start from the previous operation's fill and target.
    ResetFill();
    _loadingInfo->SetText(Translated(operation->DescriptionKey(), operation->Description()));
    // Captures this screen by plain pointer, so an operation must not call it once the screen is
    // destroyed.
    std::function<void(float)> onProgress = [this](float progress) { OnProgress(progress); };
    std::exception_ptr failure;
    try {
      co_await operation->Load(std::move(onProgress));
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      ShowFailure(operation->Description(), failure);
      co_return;
    }
    // Lets the bar catch up before the next reset or the hiding of the screen; a quick operation
    // would otherwise show hardly any movement.
    co_await WaitForBarFill();
  }
  _canvas->SetEnabled(false);
}

void LoadingScreen::ShowFailure(const std::string& description, std::exception_ptr failure) {
  platform::log::Error("The loading step \"" + description + "\" failed: " + platform::log::Describe(failure));
  _progressFill->GetObject().SetActive(false);
  _loadingInfo->SetText(Translated(kFailedKey, kFailedText));
}

void LoadingScreen::OnProgress(float progress) { _targetProgress = progress; }

void LoadingScreen::ResetFill() {
  _progressFill->SetValue(0);
  _targetProgress = 0;
}

platform::Task<> LoadingScreen::UpdateProgressBar() {
  while (_canvas->Enabled()) {
    // No clamp to the target: the bar may pass it by one frame's step.
    const float value = _progressFill->GetValue();
    // At speed 2 a frame of 0.02 seconds adds 0.04, so 0.48 with a target of 0.5 becomes 0.52 and
    // then rests. A target below the current value does not pull the bar back.
    if (value < _targetProgress) _progressFill->SetValue(value + _barSpeed * platform::Time::FrameDelta());
    co_await platform::NextFrame();
  }
}

// Depends on UpdateProgressBar running alongside to move the slider. It waits for the last
// reported target, not for a full bar, so an operation that reported nothing costs just the
// closing pause.
platform::Task<> LoadingScreen::WaitForBarFill() {
  while (_progressFill->GetValue() < _targetProgress) co_await platform::Delay(1ms);
  co_await platform::Delay(150ms);
}

void LoadingScreen::DescribeFields(platform::FieldList<LoadingScreen>& fields) {
  fields.Field("_canvas", &LoadingScreen::_canvas)
      .Field("_progressFill", &LoadingScreen::_progressFill)
      .Field("_loadingInfo", &LoadingScreen::_loadingInfo)
      .Field("_barSpeed", &LoadingScreen::_barSpeed);
}

}  // namespace Loading
