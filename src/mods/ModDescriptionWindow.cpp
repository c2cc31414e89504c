/*
 * Pages through a mod's two descriptions and leads on to the launch scene or back to the
 * screenshots scene. Initialize stores the record and starts the first page change. Each page
 * change waits for the tracker, moves _counter and calls ShowPage, which redraws the window and
 * rebinds both buttons to suit the new page. The navigations carry their own share of the record
 * through the scene load.
 */
#include "mods/ModDescriptionWindow.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "ads/InterstitialTracker.h"
#include "mods/LaunchModWindow.h"
#include "mods/ScreenshotsWindow.h"
#include "platform/async/Forget.h"
#include "platform/core/Object.h"
#include "platform/services/Localization.h"
#include "shell/Constants.h"
#include "shell/SceneUtils.h"

using Loading::Constants;

void ModDescriptionWindow::Initialize(std::shared_ptr<const ModData> modData) {
  if (!modData) throw std::invalid_argument("ModDescriptionWindow::Initialize was given no mod record");
  _modData = std::move(modData);
  _modImage->SetSprite(_modData->MainIcon());
  // With _counter still 0, the step gives 0 % 2 + 1 = 1, the first page.
  Next();
}

void ModDescriptionWindow::Next() { StartRoutine(NextPage()); }

void ModDescriptionWindow::Back() { StartRoutine(PreviousPage()); }

platform::Task<> ModDescriptionWindow::NextPage() {
  co_await InterstitialTracker::IncreaseCounter();
  // C++'s % truncates, as the page arithmetic wants: 0 -> 1, 1 -> 2, 2 -> 1.
  _counter = _counter % 2 + 1;
  ShowPage();
}

platform::Task<> ModDescriptionWindow::PreviousPage() {
  co_await InterstitialTracker::IncreaseCounter();
  // 2 -> 1, 0 -> 1, 1 -> 0.
  _counter = _counter % 2 - 1;
  // An even _counter leaves -1 here (2 % 2 - 1), which becomes page 1.
  if (_counter < 0) _counter = 1;
  ShowPage();
}

void ModDescriptionWindow::ShowPage() {
  // RecordFor returns a temporary pointer; the reference stays valid because _modData goes on
  // holding the record.
  const ModData& record = *RecordFor("a page was shown");
  // Both texts are looked up every time, first then second.
  std::string first = platform::Localization::GetLocalizedString(ModData::kTable, record.FirstDescription());
  std::string second = platform::Localization::GetLocalizedString(ModData::kTable, record.SecondDescription());
  _description->SetText(_counter == 1 ? std::move(first) : std::move(second));
  _modImage->GetObject().SetActive(_counter == 2);
  UpdateNextButton();
  UpdateBackButton();
}

void ModDescriptionWindow::UpdateNextButton() {
  platform::Event<>& click = _nextButton->onClick();
  // Cleared first, because this runs on every page change: otherwise handlers would pile up and
  // one tap would also run an earlier page's action.
  click.RemoveAllListeners();
  if (_counter == 2)
    click.AddListener(this, &ModDescriptionWindow::ActivateLaunchMod);
  else
    click.AddListener(this, &ModDescriptionWindow::Next);
}

void ModDescriptionWindow::UpdateBackButton() {
  platform::Event<>& click = _backButton->onClick();
  click.RemoveAllListeners();
  if (_counter == 1)
    click.AddListener(this, &ModDescriptionWindow::ActivateScreenshotsWindow);
  else
    click.AddListener(this, &ModDescriptionWindow::Back);
}

// Returns a share of the record rather than a reference, so that a navigation can keep it alive
// after the window has gone. `step` completes the error text.
std::shared_ptr<const ModData> ModDescriptionWindow::RecordFor(const char* step) const {
  if (!_modData)
    throw std::logic_error(std::string("ModDescriptionWindow: ") + step + " before Initialize; there is no mod record");
  return _modData;
}

// Forgotten, as every hand-over to the next screen is: that screen is set up after this
// window has gone with its scene.
void ModDescriptionWindow::ActivateLaunchMod() { platform::Forget(OpenLaunchMod()); }

platform::Task<> ModDescriptionWindow::OpenLaunchMod() {
  // Taken now: this window is destroyed with its scene before the hand-over.
  std::shared_ptr<const ModData> record = RecordFor("the launch window was asked for");
  co_await InterstitialTracker::IncreaseCounter();
  co_await LoadLaunchModFor(std::move(record));
}

// The load without the tracker wait. OpenLaunchMod does not come through here, because it has to
// take the record before its own wait, while the window still exists.
platform::Task<> ModDescriptionWindow::LoadLaunchMod() {
  co_await LoadLaunchModFor(RecordFor("the launch window was asked for"));
}

// Static, with the record held by the coroutine itself: the Single load destroys the window that
// asked, so nothing after the await may use its members.
platform::Task<> ModDescriptionWindow::LoadLaunchModFor(std::shared_ptr<const ModData> record) {
  SceneHandle loaded = co_await SceneUtils::LoadScene(Loading::ToString(Constants::Scenes::ModLaunch), SceneLoadMode::Single);
  // A scene without a LaunchModWindow is no error: the task completes and the record is handed to
  // nobody.
  if (LaunchModWindow* window = SceneUtils::FindComponentIn<LaunchModWindow>(loaded)) window->Initialize(record);
}

void ModDescriptionWindow::ActivateScreenshotsWindow() { platform::Forget(OpenScreenshots()); }

platform::Task<> ModDescriptionWindow::OpenScreenshots() {
  std::shared_ptr<const ModData> record = RecordFor("the screenshots window was asked for");
  co_await InterstitialTracker::IncreaseCounter();
  co_await LoadScreenshotsWindowFor(std::move(record));
}

platform::Task<> ModDescriptionWindow::LoadScreenshotsWindow() {
  co_await LoadScreenshotsWindowFor(RecordFor("the screenshots window was asked for"));
}

// Follows the same rule as LoadLaunchModFor: after the load only `record` and `loaded` may be
// used.
platform::Task<> ModDescriptionWindow::LoadScreenshotsWindowFor(std::shared_ptr<const ModData> record) {
  SceneHandle loaded =
      co_await SceneUtils::LoadScene(Loading::ToString(Constants::Scenes::Screenshots), SceneLoadMode::Single);
  if (ScreenshotsWindow* window = SceneUtils::FindComponentIn<ScreenshotsWindow>(loaded))
    window->InitializeScreenshots(record);
}

void ModDescriptionWindow::DescribeFields(platform::FieldList<ModDescriptionWindow>& fields) {
  fields.Field("_description", &ModDescriptionWindow::_description)
      .Field("_nextButton", &ModDescriptionWindow::_nextButton)
      .Field("_backButton", &ModDescriptionWindow::_backButton)
      .Field("_modImage", &ModDescriptionWindow::_modImage);
}
