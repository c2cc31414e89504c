#pragma once
// LaunchGameWindow: the last window of the mod road. It shows the mod's screenshots and
// hands the installed file to the content opener when launch is tapped.
#include <memory>
#include <vector>

#include "mods/ModData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"
#include "shell/CooldownButton.h"

class LaunchGameWindow : public platform::Component {
 public:
  // Stores the record, then fills the screenshot slots in order. Screenshots beyond the
  // last slot end the fill with an error in the log; the record stays stored. A null
  // record is an error in the log and changes nothing.
  void Initialize(std::shared_ptr<const ModData> modData);
  // Hands the persistent-data path of the installed mod to the content opener. Before
  // Initialize, or for a path that would leave the data folder, only an error reaches the
  // log and nothing is opened.
  void LaunchGame();

  static void DescribeFields(platform::FieldList<LaunchGameWindow>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Ref<CooldownButton> _launchGameButton;
  std::vector<platform::Ref<platform::Image>> _screenshots;
  std::shared_ptr<const ModData> _modData;
};
