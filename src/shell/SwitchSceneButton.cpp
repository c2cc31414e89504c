/*
 * Start hooks the click of the CooldownButton on the same object and OnDestroy unhooks it. A click
 * starts a routine that first awaits the interstitial counter, then loads the authored scene in
 * the authored mode.
 */
#include "shell/SwitchSceneButton.h"

#include <stdexcept>

#include "ads/InterstitialTracker.h"
#include "platform/core/Object.h"
#include "shell/SceneUtils.h"

void SwitchSceneButton::Start() {
  auto* button = GetComponent<CooldownButton>();
  if (!button)
    throw std::runtime_error("SwitchSceneButton on \"" + GetObject().Path() + "\" needs a CooldownButton on the same object");
  _button = button;
  button->onClick().AddListener(this, &SwitchSceneButton::SwitchScene);
}

void SwitchSceneButton::OnDestroy() {
  // Nothing to unhook when Start threw before setting _button.
  if (auto* button = _button.TryGet()) button->onClick().RemoveListener(this, &SwitchSceneButton::SwitchScene);
}

void SwitchSceneButton::SwitchScene() { StartRoutine(SwitchSceneAsync()); }

platform::Task<> SwitchSceneButton::SwitchSceneAsync() {
  co_await InterstitialTracker::IncreaseCounter();
  // Not reached when the counter's task throws: the current scene then stays.
  co_await SceneUtils::LoadScene(Loading::ToString(_sceneToSwitch), _loadSceneMode);
}

void SwitchSceneButton::DescribeFields(platform::FieldList<SwitchSceneButton>& fields) {
  fields.Field("_sceneToSwitch", &SwitchSceneButton::_sceneToSwitch).Field("_loadSceneMode", &SwitchSceneButton::_loadSceneMode);
}
