#pragma once
// LaunchModWindow: the window between a mod's description and the game. Download opens
// the unlock prompt and, on yes, swaps the download group for the install group; install
// copies the mod file from the streaming assets into the persistent-data folder and opens
// the game-launch window; back returns to the description. Every start puts the rate
// prompt on top. The unlock lives only in what is shown: a fresh visit is locked again.
#include <memory>

#include "mods/ModData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "shell/CooldownButton.h"

class LaunchModWindow : public platform::Component {
 public:
  // Stores the record; nothing else. May come before or after Start.
  void Initialize(std::shared_ptr<const ModData> modData);

  void ActivateRatePrompt();
  platform::Task<> LoadRatePrompt();
  void ActivateDownloadPrompt();
  platform::Task<> LoadModPrompt();
  void ActivateModInstallation();
  // Reads ModPath from the streaming assets and writes it, atomically, to the
  // persistent-data folder under the same path. Fails, before anything is read or
  // written, without a record or for a ModPath that would leave either folder.
  platform::Task<> InstallMod();
  platform::Task<> ActivateLaunchGameWindow();
  void ActivateModDescription();
  platform::Task<> LoadModDescriptionWindow();

  static void DescribeFields(platform::FieldList<LaunchModWindow>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Task<> InstallThenLaunch();
  platform::Task<> TrackThenDescribe();
  // The record, or std::logic_error naming `step` when Initialize has not run.
  std::shared_ptr<const ModData> RecordFor(const char* step) const;

  platform::Ref<CooldownButton> _downloadButton;
  platform::Ref<CooldownButton> _installButton;
  platform::Ref<CooldownButton> _backButton;
  std::shared_ptr<const ModData> _modData;
};
