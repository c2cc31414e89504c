/*
 * Fills the picture slots from a mod record and carries that record on to the ModInfo scene.
 * InitializeScreenshots has to run before the next button is tapped; the tap starts
 * OpenDescription, which awaits the interstitial counter and then loads the scene. The record
 * travels in coroutine locals and parameters, not through the window, because the single-mode load
 * replaces the scene the window lives in.
 */
#include "mods/ScreenshotsWindow.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "ads/InterstitialTracker.h"
#include "mods/ModDescriptionWindow.h"
#include "platform/async/Forget.h"
#include "shell/Constants.h"
#include "shell/SceneUtils.h"

void ScreenshotsWindow::Start() {
  _nextButton->onClick().AddListener(this, &ScreenshotsWindow::ActivateModDescriptionWindow);
}

void ScreenshotsWindow::OnDestroy() {
  if (auto* button = _nextButton.TryGet())
    button->onClick().RemoveListener(this, &ScreenshotsWindow::ActivateModDescriptionWindow);
}

void ScreenshotsWindow::InitializeScreenshots(std::shared_ptr<const ModData> modData) {
  if (!modData) throw std::invalid_argument("ScreenshotsWindow::InitializeScreenshots was given no mod record");
  _modData = std::move(modData);
  const auto& screenshots = _modData->Screenshots();
  // The loop runs over the slots: extra screenshots stay unshown.
  for (std::size_t i = 0; i < _screenshots.size(); ++i) {
    // Checked slot by slot: with 3 slots and 2 screenshots, slots 0 and 1 are set and the throw
    // comes at i = 2.
    if (i >= screenshots.size())
      throw std::out_of_range("ScreenshotsWindow: the mod record \"" + _modData->ModName() + "\" has no screenshot for slot " +
                              std::to_string(i) + ": it has " + std::to_string(screenshots.size()) + " screenshots for " +
                              std::to_string(_screenshots.size()) + " slots");
    _screenshots[i]->SetSprite(screenshots[i]);
  }
}

void ScreenshotsWindow::ActivateModDescriptionWindow() { platform::Forget(OpenDescription()); }

platform::Task<> ScreenshotsWindow::OpenDescription() {
  // Taken now: this window is destroyed with its scene before the hand-over.
  std::shared_ptr<const ModData> record = _modData;
  if (!record)
    throw std::logic_error("ScreenshotsWindow: next was tapped before InitializeScreenshots; there is no mod record");
  co_await InterstitialTracker::IncreaseCounter();
  co_await LoadDescriptionWindowFor(std::move(record));
}

// Not a coroutine itself: _modData is copied into the by-value parameter during the call, so the
// returned task does not need this window.
platform::Task<> ScreenshotsWindow::LoadDescriptionWindow() { return LoadDescriptionWindowFor(_modData); }

// Static and given its own share of the record, so nothing after the co_await can read a member of
// the replaced window.
platform::Task<> ScreenshotsWindow::LoadDescriptionWindowFor(std::shared_ptr<const ModData> record) {
  SceneHandle loaded =
      co_await SceneUtils::LoadScene(Loading::ToString(Loading::Constants::Scenes::ModInfo), SceneLoadMode::Single);
  if (ModDescriptionWindow* window = SceneUtils::FindComponentIn<ModDescriptionWindow>(loaded))
    window->Initialize(record);
}

void ScreenshotsWindow::DescribeFields(platform::FieldList<ScreenshotsWindow>& fields) {
  fields.Field("_screenshots", &ScreenshotsWindow::_screenshots).Field("_nextButton", &ScreenshotsWindow::_nextButton);
}
