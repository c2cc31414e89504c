/*
 * Takes the user from the unlock prompt through installation to the game-launch window. Installing
 * either downloads a served file straight into the persistent-data folder, with progress and a
 * cancel, or copies the app's own streaming asset there; the next window opens only if that
 * succeeds. The buttons start coroutines that share the mod record and the current download.
 * Initialize must have stored the record before download or install is tapped, and whatever has to
 * outlast a scene change is copied into the coroutine first.
 */
#include "mods/LaunchModWindow.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ads/InterstitialTracker.h"
#include "content/ServedFiles.h"
#include "content/Utilities.h"
#include "mods/DownloadProgressText.h"
#include "mods/LaunchGameWindow.h"
#include "mods/ModDescriptionWindow.h"
#include "mods/ModFilePath.h"
#include "mods/ModPrompt.h"
#include "mods/RateWindow.h"
#include "platform/async/Forget.h"
#include "platform/base/Errors.h"
#include "platform/core/Object.h"
#include "platform/services/AppPaths.h"
#include "platform/services/File.h"
#include "shell/Constants.h"
#include "shell/FailureNotice.h"
#include "shell/SceneUtils.h"

using Loading::Constants;

namespace {

// Shows and hides work on the button's parent, so that whatever stands beside the button in its
// group goes with it. A button at the root of its scene has no group, which is an error.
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
  // The cancel button is optional, so it is looked up first; the other three are used directly and
  // must be set in the scene.
  if (auto* cancel = _cancelButton.TryGet()) cancel->onClick().AddListener(this, &LaunchModWindow::ActivateCancelDownload);
  ActivateRatePrompt();
}

void LaunchModWindow::OnDestroy() {
  if (auto* button = _installButton.TryGet())
    button->onClick().RemoveListener(this, &LaunchModWindow::ActivateModInstallation);
  if (auto* button = _downloadButton.TryGet())
    button->onClick().RemoveListener(this, &LaunchModWindow::ActivateDownloadPrompt);
  if (auto* button = _backButton.TryGet())
    button->onClick().RemoveListener(this, &LaunchModWindow::ActivateModDescription);
  if (auto* button = _cancelButton.TryGet())
    button->onClick().RemoveListener(this, &LaunchModWindow::ActivateCancelDownload);
  // A download does not outlive its window: leaving it cancels it.
  if (_download) {
    // The progress callback holds a plain pointer to this window, so it is dropped before the
    // cancel: no later report may reach a destroyed window.
    _download->onProgress = nullptr;
    _download->Cancel();
  }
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
  // The rate scene lies on top of this one and is unloaded again whether or not it holds a
  // RateWindow.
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
    // Only a yes swaps the groups. After a no, or without a ModPrompt in the scene, the download
    // group stays and the user can tap again.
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

// Opens the game-launch window only after InstallMod has finished without an error. A failure is
// kept until the handler has ended, then shown to the user and passed on; a cancel ends the task
// quietly at that point, and this window stays open either way.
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
    if (Loading::WasCancelled(failed)) co_return;  // the user's own choice, not a fault
    std::rethrow_exception(failed);
  }
  co_await ActivateLaunchGameWindow();
}

platform::Task<> LaunchModWindow::InstallMod() {
  std::shared_ptr<const ModData> record = RecordFor("install was tapped");
  const std::string modPath = record->ModPath();
  // Refused before anything is read, for the persistent-data side as much as the streaming one.
  ModFilePath::CheckRelative(modPath);
  // The catalogue is asked first: a served file is streamed to disk by the download, while the
  // app's own asset is read whole and then written under the same relative path.
  if (std::optional<Loading::ServedFile> served = Loading::FindServedFile(modPath)) {
    co_await DownloadMod(std::move(*served), modPath);
    co_return;
  }
  platform::ByteBuffer bytes = co_await Loading::Utilities::GetFileDataBytes(modPath);
  co_await platform::File::WriteAllBytesBeneathAsync(platform::AppPaths::PersistentDataPath(), modPath, std::move(bytes));
}

// Runs one download from start to end and keeps the progress group in step with it. The task ends
// normally only when the download has finished; any failure, a cancel included, is thrown on to
// the caller after the install group is back.
platform::Task<> LaunchModWindow::DownloadMod(Loading::ServedFile served, std::string modPath) {
  // There is one slot for a download, and the cancel button acts on that slot, so a second start
  // is refused while the first is under way.
  if (_download) throw platform::InvalidOperation("LaunchModWindow: " + modPath + " is being downloaded already");
  platform::DownloadTarget target{served.url, platform::AppPaths::PersistentDataPath(), modPath, served.file.size,
                                  served.file.sha256.Hex()};
  std::shared_ptr<platform::Download> download = platform::Download::Start(std::move(target));
  // Stored before ShowProgress, which reads the total from it for the first label; the cancel
  // button and OnDestroy also reach the download through this member.
  _download = download;
  ShowProgress(true);
  download->onProgress = [this](std::uint64_t received, std::uint64_t total) { ShowProgressOf(received, total); };
  std::exception_ptr failed;
  try {
    co_await download->Finished();
  } catch (...) {
    // Kept rather than thrown at once, so that the callback and the slot are cleared after success
    // and failure alike.
    failed = std::current_exception();
  }
  download->onProgress = nullptr;
  // Emptying the slot lets the user start again after a failed or cancelled download.
  if (_download == download) _download.reset();
  // A full bar stays until the game-launch window replaces this one.
  if (failed) {
    ShowProgress(false);
    std::rethrow_exception(failed);
  }
}

void LaunchModWindow::ActivateCancelDownload() {
  if (_download) _download->Cancel();
}

void LaunchModWindow::ShowProgress(bool shown) {
  if (auto* install = _installButton.TryGet()) GroupOf(*install).SetActive(!shown);
  if (auto* bar = _progressBar.TryGet()) {
    // Unlike GroupOf, a bar without a parent is passed over: progress display is optional and must
    // not stop an install.
    if (platform::Object* group = bar->GetObject().Parent()) group->SetActive(shown);
  }
  // Showing starts from zero, so a second attempt does not open with the bar where the first one
  // stopped.
  if (shown) ShowProgressOf(0, _download ? _download->Total() : 0);
}

void LaunchModWindow::ShowProgressOf(std::uint64_t received, std::uint64_t total) {
  // The slider takes a fraction: 3 MB of 12 MB sets 0.25. The division is done in double, since
  // whole numbers would give 0 until the end, and an unknown total of zero leaves the bar empty.
  if (auto* bar = _progressBar.TryGet())
    bar->SetValueWithoutNotify(total ? static_cast<float>(static_cast<double>(received) / static_cast<double>(total)) : 0.f);
  if (auto* label = _progressLabel.TryGet()) label->SetText(DownloadProgressText(received, total));
}

platform::Task<> LaunchModWindow::ActivateLaunchGameWindow() {
  // Taken now: this window is destroyed with its scene before the hand-over.
  std::shared_ptr<const ModData> record = RecordFor("the game-launch window was asked for");
  SceneHandle loaded =
      co_await SceneUtils::LoadScene(Loading::ToString(Constants::Scenes::GameLaunch), SceneLoadMode::Single);
  if (LaunchGameWindow* window = SceneUtils::FindComponentIn<LaunchGameWindow>(loaded)) window->Initialize(record);
}

void LaunchModWindow::ActivateModDescription() { platform::Forget(TrackThenDescribe()); }

// The counter is awaited before the scene load begins, so the description opens only once that
// step is over.
platform::Task<> LaunchModWindow::TrackThenDescribe() {
  co_await InterstitialTracker::IncreaseCounter();
  co_await LoadModDescriptionWindow();
}

platform::Task<> LaunchModWindow::LoadModDescriptionWindow() {
  // Copied before the load, which replaces this window's scene. No record is demanded here, so
  // back also works before Initialize and then passes on a null one.
  std::shared_ptr<const ModData> record = _modData;
  SceneHandle loaded =
      co_await SceneUtils::LoadScene(Loading::ToString(Constants::Scenes::ModInfo), SceneLoadMode::Single);
  if (ModDescriptionWindow* window = SceneUtils::FindComponentIn<ModDescriptionWindow>(loaded))
    window->Initialize(record);
}

void LaunchModWindow::DescribeFields(platform::FieldList<LaunchModWindow>& fields) {
  fields.Field("_downloadButton", &LaunchModWindow::_downloadButton)
      .Field("_installButton", &LaunchModWindow::_installButton)
      .Field("_backButton", &LaunchModWindow::_backButton)
      .Field("_progressBar", &LaunchModWindow::_progressBar)
      .Field("_progressLabel", &LaunchModWindow::_progressLabel)
      .Field("_cancelButton", &LaunchModWindow::_cancelButton);
}
