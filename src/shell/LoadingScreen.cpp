#include "shell/LoadingScreen.h"

#include <chrono>
#include <functional>

#include "platform/async/Delay.h"
#include "platform/async/Forget.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"

namespace Loading {

using namespace std::chrono_literals;

void LoadingScreen::Awake() {
  instance_ = this;
  GetObject().KeepAcrossScenes();
}

void LoadingScreen::OnDestroy() {
  // Only the end of the run destroys it; a stale pointer must not outlive it.
  if (instance_ == this) instance_ = nullptr;
}

void LoadingScreen::Load(LoadingQueue loadingOperations) { platform::Forget(LoadAll(std::move(loadingOperations))); }

platform::Task<> LoadingScreen::LoadAll(LoadingQueue loadingOperations) {
  _canvas->SetEnabled(true);
  StartRoutine(UpdateProgressBar());
  for (const auto& operation : loadingOperations) {
    ResetFill();
    _loadingInfo->SetText(operation->Description());
    std::function<void(float)> onProgress = [this](float progress) { OnProgress(progress); };
    co_await operation->Load(std::move(onProgress));
    co_await WaitForBarFill();
  }
  _canvas->SetEnabled(false);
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
    if (value < _targetProgress) _progressFill->SetValue(value + _barSpeed * platform::Time::FrameDelta());
    co_await platform::NextFrame();
  }
}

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
