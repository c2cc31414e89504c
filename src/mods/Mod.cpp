/*
 * Shows one mod of the list, with its icon, translated name and optional badge, and opens its
 * screenshots on a tap. The record comes either from the scene's own field, which Start binds, or
 * from a call to Bind, which may come before Start and then takes precedence. A tap counts towards
 * the interstitial first and then loads the screenshots scene for the record held at the tap.
 */
#include "mods/Mod.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "ads/InterstitialTracker.h"
#include "mods/ScreenshotsWindow.h"
#include "platform/async/Forget.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/services/Localization.h"
#include "shell/Constants.h"
#include "shell/SceneUtils.h"

void Mod::CheckWidgets() const {
  if (!_modImage || !_modName || !_nextWindow)
    throw std::runtime_error("Mod on \"" + GetObject().Path() + "\" needs its _modImage, _modName and _nextWindow widgets");
}

void Mod::Start() {
  CheckWidgets();
  // Bound before Start: the widgets are already filled and the listener is in place, so there is
  // nothing left to do.
  if (_bound) return;
  // No record, or a broken one (reported as the scene loaded): the entry leaves the list.
  if (!_modData) {
    platform::log::Warning("Mod on \"" + GetObject().Path() + "\" has no _modData record; it is left out");
    return GetObject().SetActive(false);
  }
  Bind(_modData);
}

void Mod::Bind(std::shared_ptr<const ModData> record) {
  // Widgets and record are both checked before anything is stored, so a refused call leaves the
  // earlier record and display as they were.
  CheckWidgets();
  if (!record) throw std::invalid_argument("Mod on \"" + GetObject().Path() + "\" was given no record");
  _modData = std::move(record);
  _bound = true;
  _modImage->SetSprite(_modData->MainIcon());
  _modName->SetText(platform::Localization::GetLocalizedString(ModData::kTable, _modData->ModName()));
  // The badge is not among the required widgets; an entry without one simply shows none.
  if (auto* badge = _badge.TryGet()) badge->Show(_modData);
  // One listener whatever the number of binds; a tap reads the record bound at that time.
  _nextWindow->onClick().RemoveListener(this, &Mod::ActivateScreenshotsWindow);
  _nextWindow->onClick().AddListener(this, &Mod::ActivateScreenshotsWindow);
}

void Mod::OnDestroy() {
  if (auto* button = _nextWindow.TryGet()) button->onClick().RemoveListener(this, &Mod::ActivateScreenshotsWindow);
}

void Mod::ActivateScreenshotsWindow() { platform::Forget(OpenScreenshots()); }

platform::Task<> Mod::OpenScreenshots() {
  // Taken before the first wait: a new Bind while the counter runs does not change which mod this
  // tap opens.
  std::shared_ptr<const ModData> record = _modData;
  co_await InterstitialTracker::IncreaseCounter();
  co_await LoadScreenshotsFor(std::move(record));
}

// Loads the same window without touching the interstitial counter. The record is passed by value,
// so the load keeps it alive after this entry has gone with its scene.
platform::Task<> Mod::LoadScreenshots() { return LoadScreenshotsFor(_modData); }

platform::Task<> Mod::LoadScreenshotsFor(std::shared_ptr<const ModData> record) {
  SceneHandle loaded =
      co_await SceneUtils::LoadScene(Loading::ToString(Loading::Constants::Scenes::Screenshots), SceneLoadMode::Single);
  // The new scene is searched for its window only after the load; without one, the record is
  // dropped and nothing is filled in.
  if (ScreenshotsWindow* window = SceneUtils::FindComponentIn<ScreenshotsWindow>(loaded))
    window->InitializeScreenshots(record);
}

void Mod::DescribeFields(platform::FieldList<Mod>& fields) {
  fields.Field("_modData", &Mod::_modData)
      .Field("_modImage", &Mod::_modImage)
      .Field("_modName", &Mod::_modName)
      .Field("_nextWindow", &Mod::_nextWindow)
      .Field("_badge", &Mod::_badge);
}
