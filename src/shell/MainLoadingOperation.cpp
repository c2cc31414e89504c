#include "shell/MainLoadingOperation.h"

#include <chrono>
#include <stdexcept>

#include "ads/AdInitializator.h"
#include "platform/async/Delay.h"
#include "platform/core/SceneManager.h"
#include "shell/Constants.h"

namespace Loading {

using namespace std::chrono_literals;

platform::Task<> MainLoadingOperation::Load(std::function<void(float)> onProgress) {
  const std::string sceneName = ToString(Constants::Scenes::MainSkins);
  auto operation = platform::SceneLoader::LoadSceneAsync(sceneName, platform::LoadSceneMode::Single);
  if (!operation) throw std::runtime_error("Scene '" + sceneName + "' cannot be loaded: the app has no scene of that name");
  operation->SetAllowActivation(false);
  _onProgress = std::move(onProgress);

  auto& ads = Quennet::Ads::AdInitializator::Instance();
  ads.InitializeAds();
  ads.ShowBanner();

  for (int i = 1; static_cast<float>(i) <= _secondsToLoad; ++i) {
    co_await platform::Delay(1s);
    if (_onProgress) _onProgress(static_cast<float>(i) / _secondsToLoad);
  }

  operation->SetAllowActivation(true);
  while (!operation->IsDone()) co_await platform::Delay(1ms);
  if (auto error = operation->Error()) std::rethrow_exception(error);
  if (_onProgress) _onProgress(1.0f);
}

}  // namespace Loading
