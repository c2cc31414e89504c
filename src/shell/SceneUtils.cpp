#include "shell/SceneUtils.h"

#include <chrono>
#include <memory>
#include <stdexcept>

#include "platform/async/Delay.h"
#include "platform/core/SceneManager.h"

namespace {

using namespace std::chrono_literals;

// The platform hands back no operation for a name that is no scene of the app (or a scene
// that is not loaded); waiting on it would dereference nothing.
void CheckOperation(const std::shared_ptr<platform::SceneOperation>& operation, const std::string& what) {
  if (!operation) throw std::runtime_error(what);
}

platform::Task<> WaitUntilDone(std::shared_ptr<platform::SceneOperation> operation) {
  while (!operation->IsDone()) co_await platform::Delay(1ms);
  if (auto error = operation->Error()) std::rethrow_exception(error);
}

}  // namespace

platform::Task<SceneHandle> SceneUtils::LoadScene(std::string sceneName, SceneLoadMode loadSceneMode) {
  auto operation = platform::SceneLoader::LoadSceneAsync(sceneName, static_cast<platform::LoadSceneMode>(loadSceneMode));
  CheckOperation(operation, "Scene '" + sceneName + "' cannot be loaded: the app has no scene of that name");
  co_await WaitUntilDone(operation);
  // The scene this very load brought in: with two loads of the same name in flight, a
  // lookup by name would hand both callers the first one.
  co_return operation->Scene();
}

platform::Task<> SceneUtils::UnloadScene(std::string sceneName) {
  auto operation = platform::SceneLoader::UnloadSceneAsync(sceneName);
  CheckOperation(operation, "Scene '" + sceneName + "' cannot be unloaded: it is not loaded");
  co_await WaitUntilDone(operation);
}
