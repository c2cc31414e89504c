#include "shell/MainLoadingOperation.h"

#include <chrono>
#include <stdexcept>

#include "ads/AdInitializator.h"
#include "platform/async/Delay.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "shell/Constants.h"

namespace Loading {

using namespace std::chrono_literals;

namespace {
std::runtime_error NoScene(const std::string& name) {
  return std::runtime_error("Scene '" + name + "' cannot be loaded: the app has no scene of that name");
}
}  // namespace

platform::Task<> MainLoadingOperation::Load(std::function<void(float)> onProgress) {
  const std::string sceneName = ToString(Constants::Scenes::MainSkins);
  // Checked now, so that a missing catalogue fails before anything else starts.
  if (!platform::Engine::Current().Scenes().HasSceneFile(sceneName)) throw NoScene(sceneName);
  _onProgress = std::move(onProgress);

  auto& ads = Quennet::Ads::AdInitializator::Instance();
  ads.InitializeAds();
  ads.ShowBanner();

  auto loading = BeginLoadAfterThisFrame(sceneName);
  for (int i = 1; static_cast<float>(i) <= _secondsToLoad; ++i) {
    co_await platform::Delay(1s);
    if (_onProgress) _onProgress(static_cast<float>(i) / _secondsToLoad);
  }

  auto operation = co_await loading;
  operation->SetAllowActivation(true);
  while (!operation->IsDone()) co_await platform::Delay(1ms);
  if (auto error = operation->Error()) std::rethrow_exception(error);
  if (_onProgress) _onProgress(1.0f);
}

platform::Task<std::shared_ptr<platform::SceneOperation>> MainLoadingOperation::BeginLoadAfterThisFrame(
    std::string sceneName) {
  // The catalogue's pictures are decoded on a worker, and the manual clock waits for
  // running workers at each frame: begun one frame later, they do not hold back the
  // loading screen's first frame. The count-off runs from the start all the same.
  co_await platform::NextFrame();
  auto operation = platform::SceneLoader::LoadSceneAsync(sceneName, platform::LoadSceneMode::Single);
  if (!operation) throw NoScene(sceneName);
  operation->SetAllowActivation(false);
  co_return operation;
}

}  // namespace Loading
