#pragma once
// SwitchSceneButton: turns the CooldownButton on its object into a jump to a catalogue
// scene, with an interstitial advert chance on the way.
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "shell/Constants.h"
#include "shell/CooldownButton.h"
#include "shell/SceneLoadMode.h"

class SwitchSceneButton : public platform::Component {
 public:
  static void DescribeFields(platform::FieldList<SwitchSceneButton>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SwitchScene();
  platform::Task<> SwitchSceneAsync();

  Loading::Constants::Scenes _sceneToSwitch = Loading::Constants::Scenes::MainSkins;
  SceneLoadMode _loadSceneMode = SceneLoadMode::Single;
  platform::Ref<CooldownButton> _button;
};
