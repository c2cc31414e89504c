#pragma once
// The start-up operation: loads the skins catalogue in the background (from the second
// frame on) while the adverts are initialised and a configured number of seconds is
// counted off, then lets the catalogue activate.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/SceneOperation.h"

#include "shell/ILoadingOperation.h"

namespace Loading {

class MainLoadingOperation : public ILoadingOperation {
 public:
  explicit MainLoadingOperation(float secondsToLoad) : _secondsToLoad(secondsToLoad) {}

  std::string Description() const override { return "Loading..."; }
  std::string DescriptionKey() const override { return "ui.loading.text"; }
  // Fails when the catalogue scene cannot be loaded or the advert facade is missing.
  platform::Task<> Load(std::function<void(float)> onProgress) override;

 private:
  platform::Task<std::shared_ptr<platform::SceneOperation>> BeginLoadAfterThisFrame(std::string sceneName);

  float _secondsToLoad;
  std::function<void(float)> _onProgress;
};

}  // namespace Loading
