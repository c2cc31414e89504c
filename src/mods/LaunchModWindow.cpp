#include "mods/LaunchModWindow.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ads/InterstitialTracker.h"
#include "content/Utilities.h"
#include "mods/LaunchGameWindow.h"
#include "mods/ModDescriptionWindow.h"
#include "mods/ModFilePath.h"
#include "mods/ModPrompt.h"
#include "mods/RateWindow.h"
#include "platform/async/Forget.h"
#include "platform/core/Object.h"
#include "platform/services/AppPaths.h"
#include "platform/services/File.h"
#include "shell/Constants.h"
#include "shell/FailureNotice.h"
#include "shell/SceneUtils.h"

using Loading::Constants;

namespace {

platform::Object& GroupOf(CooldownButton& button) {
  platform::Object* group = button.GetObject().Parent();
  if (!group)
    throw std::logic_error("LaunchModWindow: the button \"" + button.GetObject().Path() +
                           "\" has no parent object to show or hide");
  return *group;
}

}  // namespace

void LaunchModWindow::Initialize(std::shared_ptr<const ModData> modData) { _modData = std::move(modData); }

void LaunchModWindow::Start() {
  _installButton->onClick().AddListener(this, &LaunchModWindow::ActivateModInstallation);
  _downloadButton->onClick().AddListener(this, &LaunchModWindow::ActivateDownloadPrompt);
  _backButton->onClick().AddListener(this, &LaunchModWindow::ActivateModDescription);
  ActivateRatePrompt();
}

void LaunchModWindow::OnDestroy() {
  if (auto* button = _installButton.TryGet())
    button->onClick().RemoveListener(this, &LaunchModWindow::ActivateModInstallation);
  if (auto* button = _downloadButton.TryGet())
    button->onClick().RemoveListener(this, &LaunchModWindow::ActivateDownloadPrompt);
  if (auto* button = _backButton.TryGet())
    button->onClick().RemoveListener(this, &LaunchModWindow::ActivateModDescription);
}

std::shared_ptr<const ModData> LaunchModWindow::RecordFor(const char* step) const {
  if (!_modData)
    throw std::logic_error(std::string("LaunchModWindow: ") + step + " before Initialize; there is no mod record");
  return _modData;
}

void LaunchModWindow::ActivateRatePrompt() { StartRoutine(LoadRatePrompt()); }

platform::Task<> LaunchModWindow::LoadRatePrompt() {
  const std::string scene = Loading::ToString(Constants::Scenes::Rate);
  SceneHandle loaded = co_await SceneUtils::LoadScene(scene, SceneLoadMode::Additive);
  if (RateWindow* window = SceneUtils::FindComponentIn<RateWindow>(loaded)) co_await window->ProcessRate();
  co_await SceneUtils::UnloadScene(scene);
}

void LaunchModWindow::ActivateDownloadPrompt() { StartRoutine(LoadModPrompt()); }

platform::Task<> LaunchModWindow::LoadModPrompt() {
  // Checked first: a prompt that cannot be answered must not be left over the window.
  std::shared_ptr<const ModData> record = RecordFor("download was tapped");
  const std::string scene = Loading::ToString(Constants::Scenes::AdPrompt);
  SceneHandle loaded = co_await SceneUtils::LoadScene(scene, SceneLoadMode::Additive);
  if (ModPrompt* prompt = SceneUtils::FindComponentIn<ModPrompt>(loaded)) {
    if (co_await prompt->ProcessPrompt(record)) {
      GroupOf(*_downloadButton).SetActive(false);
      GroupOf(*_installButton).SetActive(true);
    }
  }
  co_await SceneUtils::UnloadScene(scene);
}

// Forgotten, as every hand-over to the next screen is: that screen is set up after this
// window has gone with its scene.
void LaunchModWindow::ActivateModInstallation() { platform::Forget(InstallThenLaunch()); }

platform::Task<> LaunchModWindow::InstallThenLaunch() {
  std::exception_ptr failed;
  try {
    co_await InstallMod();
  } catch (...) {
    failed = std::current_exception();
  }
  if (failed) {
    // The user is told; the error still ends the task and reaches the log as before.
    Loading::TellInstallFailed(failed);
    std::rethrow_exception(failed);
  }
  co_await ActivateLaunchGameWindow();
}

platform::Task<> LaunchModWindow::InstallMod() {
  std::shared_ptr<const ModData> record = RecordFor("install was tapped");
  const std::string modPath = record->ModPath();
  // Refused before anything is read, for the persistent-data side as much as the streaming one.
  ModFilePath::CheckRelative(modPath);
  platform::ByteBuffer bytes = co_await Loading::Utilities::GetFileDataBytes(modPath);
  co_await platform::File::WriteAllBytesBeneathAsync(platform::AppPaths::PersistentDataPath(), modPath, std::move(bytes));
}

platform::Task<> LaunchModWindow::ActivateLaunchGameWindow() {
  // Taken now: this window is destroyed with its scene before the hand-over.
  std::shared_ptr<const ModData> record = RecordFor("the game-launch window was asked for");
  SceneHandle loaded =
      co_await SceneUtils::LoadScene(Loading::ToString(Constants::Scenes::GameLaunch), SceneLoadMode::Single);
  if (LaunchGameWindow* window = SceneUtils::FindComponentIn<LaunchGameWindow>(loaded)) window->Initialize(record);
}

void LaunchModWindow::ActivateModDescription() { platform::Forget(TrackThenDescribe()); }

platform::Task<> LaunchModWindow::TrackThenDescribe() {
  co_await InterstitialTracker::IncreaseCounter();
  co_await LoadModDescriptionWindow();
}

platform::Task<> LaunchModWindow::LoadModDescriptionWindow() {
  std::shared_ptr<const ModData> record = _modData;
  SceneHandle loaded =
      co_await SceneUtils::LoadScene(Loading::ToString(Constants::Scenes::ModInfo), SceneLoadMode::Single);
  if (ModDescriptionWindow* window = SceneUtils::FindComponentIn<ModDescriptionWindow>(loaded))
    window->Initialize(record);
}

void LaunchModWindow::DescribeFields(platform::FieldList<LaunchModWindow>& fields) {
  fields.Field("_downloadButton", &LaunchModWindow::_downloadButton)
      .Field("_installButton", &LaunchModWindow::_installButton)
      .Field("_backButton", &LaunchModWindow::_backButton);
}
