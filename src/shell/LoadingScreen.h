#pragma once
// LoadingScreen: the persistent start-up screen. It runs a queue of loading operations one
// after another while its bar glides at a fixed speed towards the last progress reported.
#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/base/PerEngine.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/ILoadingOperation.h"

namespace Loading {

using LoadingQueue = std::deque<std::shared_ptr<ILoadingOperation>>;

class LoadingScreen : public platform::Component {
 public:
  // The one loading screen: the latest created. Null before any exists.
  static LoadingScreen* Instance() { return *instance_; }

  // Shows the screen, runs each operation in queue order, then hides the screen. Runs on
  // by itself; an operation's error ends the sequence and reaches the log, leaving the
  // screen shown with the bar hidden and the short message `ui.loading.failed` of the
  // string table "translations" in place of the description.
  void Load(LoadingQueue loadingOperations);

  static void DescribeFields(platform::FieldList<LoadingScreen>& fields);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Task<> LoadAll(LoadingQueue loadingOperations);
  void ShowFailure(const std::string& description, std::exception_ptr failure);
  void OnProgress(float progress);
  void ResetFill();
  platform::Task<> UpdateProgressBar();
  platform::Task<> WaitForBarFill();

  // One per engine.
  static inline platform::PerEngine<LoadingScreen*, LoadingScreen> instance_;

  platform::Ref<platform::Canvas> _canvas;
  platform::Ref<platform::Slider> _progressFill;
  platform::Ref<platform::Text> _loadingInfo;
  float _barSpeed = 0;
  float _targetProgress = 0;
};

}  // namespace Loading
