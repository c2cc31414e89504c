#include "skins/Skin.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/CatalogueShelf.h"
#include "content/InstalledMods.h"
#include "platform/async/Delay.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Localization.h"
#include "platform/ui/ScrollView.h"
#include "shell/Constants.h"
#include "shell/SceneUtils.h"
#include "skins/SkinLoadWindow.h"

void Skin::CheckWidgets() const {
  if (!_skinIcon || !_button || !_skinDownloadedText)
    throw std::runtime_error("Skin on \"" + GetObject().Path() +
                             "\" needs its _skinIcon, _button and _skinDownloadedText widgets");
}

void Skin::Start() {
  CheckWidgets();
  if (_bound) return;
  // A broken record was reported as the scene loaded; its entry leaves the grid.
  if (!_skinData) return GetObject().SetActive(false);
  Bind(_skinData);
}

void Skin::Bind(std::shared_ptr<const SkinData> record, float labelSeconds) {
  CheckWidgets();
  if (!record) throw std::invalid_argument("Skin on \"" + GetObject().Path() + "\" was given no record");
  EndLabel();
  _skinData = std::move(record);
  _bound = true;
  _skinIcon->SetSprite(_skinData->DisplayedIcon());
  ShowName();
  // One listener whatever the number of binds; a tap reads the record bound at that time.
  _button->onClick().RemoveListener(this, &Skin::ActivateSkinPrompt);
  _button->onClick().AddListener(this, &Skin::ActivateSkinPrompt);
  if (labelSeconds > 0) ShowLabel(labelSeconds);
}

void Skin::EndLabel() {
  ++_label;
  if (auto* text = _skinDownloadedText.TryGet()) text->GetObject().SetActive(false);
}

void Skin::ShowLabel(float seconds) {
  platform::Ref<platform::Object> label(_skinDownloadedText->GetObject());
  label->SetActive(true);
  StartRoutine(HideAfterTime(label, seconds, _label));
}

void Skin::ShowName() {
  platform::Text* label = _skinName.TryGet();
  if (!label) return;
  const CatalogueItem* item = _skinData ? FindItemByStreamingPath(CatalogueShelf::Current(platform::AppPaths::AssetsPath()),
                                                                  true, _skinData->SkinTexturePath())
                                        : nullptr;
  label->GetObject().SetActive(item && !item->nameKey.empty());
  if (item && !item->nameKey.empty())
    label->SetText(platform::Localization::GetLocalizedString("translations", item->nameKey));
}

void Skin::OnDestroy() {
  if (auto* button = _button.TryGet()) button->onClick().RemoveListener(this, &Skin::ActivateSkinPrompt);
}

void Skin::ActivateSkinPrompt() { StartRoutine(ShowPrompt()); }

platform::Task<> Skin::ShowPrompt() {
  // Taken now: the record must be the one of this tap, whatever happens to the entry.
  std::shared_ptr<const SkinData> record = _skinData;
  const std::string promptScene = Loading::ToString(Loading::Constants::Scenes::SkinLoad);
  SceneHandle scene = co_await SceneUtils::LoadScene(promptScene, SceneLoadMode::Additive);

  // A prompt that fails must not stay over the catalogue: the scene goes on this path too.
  std::exception_ptr failure;
  try {
    if (auto* window = SceneUtils::FindComponentIn<SkinLoadWindow>(scene)) {
      const bool saved = co_await window->ProcessPrompt(record);
      // The entry may show another skin by now (the grid scrolled under the prompt): the
      // label goes on this entry only while it still shows this record.
      if (saved && _skinData == record) {
        ShowLabel(kLabelSeconds);
        // Told where the user can see it: a tile partly scrolled away would clip the label.
        platform::Object& label = _skinDownloadedText->GetObject();
        if (auto* scroll = platform::ScrollView::Around(label)) scroll->ScrollIntoView(label);
      }
      if (saved) _onSaved.Invoke(record);
    }
  } catch (...) {
    failure = std::current_exception();
  }

  try {
    co_await SceneUtils::UnloadScene(promptScene);
  } catch (...) {
    if (!failure) throw;
    // Both went wrong: the prompt's failure is the one the caller hears; this one is logged.
    platform::log::UnhandledCurrent();
  }
  if (failure) std::rethrow_exception(failure);
}

platform::Task<> Skin::HideAfterTime(platform::Ref<platform::Object> target, float seconds, unsigned label) {
  co_await platform::DelaySeconds(seconds);
  if (label == _label) target->SetActive(false);
}

void Skin::DescribeFields(platform::FieldList<Skin>& fields) {
  fields.Field("_skinIcon", &Skin::_skinIcon)
      .Field("_button", &Skin::_button)
      .Field("_skinDownloadedText", &Skin::_skinDownloadedText)
      .Field("_skinName", &Skin::_skinName)
      .Field("_skinData", &Skin::_skinData);
}
