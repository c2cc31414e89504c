#pragma once
// LaunchModWindow: the window between a mod's description and the game. Download opens
// the unlock prompt and, on yes, swaps the download group for the install group; install
// copies the mod file from the streaming assets into the persistent-data folder and opens
// the game-launch window; back returns to the description. Every start puts the rate
// prompt on top. The unlock lives only in what is shown: a fresh visit is locked again.
//
// A mod file that a served catalogue names and the app does not have streams from the
// server into the persistent-data folder instead: while it comes, the progress group (the
// bar's parent) stands in for the install group, with bytes and percent and a cancel.
#include <cstdint>
#include <memory>
#include <string>

#include "mods/ModData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/services/Download.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/CooldownButton.h"

namespace Loading {
struct ServedFile;
}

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
  // Stops a download under way (the cancel button); nothing is installed.
  void ActivateCancelDownload();
  void ActivateModDescription();
  platform::Task<> LoadModDescriptionWindow();

  static void DescribeFields(platform::FieldList<LaunchModWindow>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Task<> InstallThenLaunch();
  platform::Task<> DownloadMod(Loading::ServedFile served, std::string modPath);
  // The progress group in the install group's place, or back.
  void ShowProgress(bool shown);
  void ShowProgressOf(std::uint64_t received, std::uint64_t total);
  platform::Task<> TrackThenDescribe();
  // The record, or std::logic_error naming `step` when Initialize has not run.
  std::shared_ptr<const ModData> RecordFor(const char* step) const;

  platform::Ref<CooldownButton> _downloadButton;
  platform::Ref<CooldownButton> _installButton;
  platform::Ref<CooldownButton> _backButton;
  // Optional: a scene without them downloads all the same, without showing it.
  platform::Ref<platform::Slider> _progressBar;
  platform::Ref<platform::Text> _progressLabel;
  platform::Ref<CooldownButton> _cancelButton;
  std::shared_ptr<const ModData> _modData;
  std::shared_ptr<platform::Download> _download;
};
