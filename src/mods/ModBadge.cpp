/*
 * Looks a record up in the current catalogue document by its ModPath and draws the size label and
 * the pill from what it finds. Show and the installed-state event both end in Redraw, which starts
 * afresh from record_ each time, so the event may fire before the first Show: with no record both
 * badges are hidden.
 */
#include "mods/ModBadge.h"

#include <utility>

#include "content/CatalogueShelf.h"
#include "content/InstalledMods.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Localization.h"
#include "ui/SizeText.h"

void ModBadge::Awake() { InstalledMods::Current().Changed().AddListener(this, &ModBadge::Redraw); }

void ModBadge::OnDestroy() { InstalledMods::Current().Changed().RemoveListener(this, &ModBadge::Redraw); }

void ModBadge::Show(std::shared_ptr<const ModData> record) {
  record_ = std::move(record);
  Redraw();
}

void ModBadge::Redraw() {
  const CatalogueItem* item = nullptr;
  if (record_)
    item = FindItemByStreamingPath(CatalogueShelf::Current(platform::AppPaths::AssetsPath()), false, record_->ModPath());
  // A null item leads to a null addon here and to InstalledState::None below, so an unknown path
  // needs no branch of its own.
  const CatalogueFile* addon = item ? StreamingFileOf(*item, record_->ModPath()) : nullptr;
  if (auto* size = _sizeLabel.TryGet()) {
    size->GetObject().SetActive(addon != nullptr);
    if (addon) size->SetText(SizeText(addon->size));
  }
  const InstalledState state = item ? InstalledMods::Current().StateOf(*item, record_->ModPath()) : InstalledState::None;
  if (auto* pill = _pill.TryGet()) pill->SetActive(state != InstalledState::None);
  // A hidden pill keeps its old text.
  if (auto* label = _pillLabel.TryGet(); label && state != InstalledState::None)
    label->SetText(platform::Localization::GetLocalizedString(
        "translations", state == InstalledState::Installed ? "ui.badge.installed" : "ui.badge.update"));
}

void ModBadge::DescribeFields(platform::FieldList<ModBadge>& fields) {
  fields.Field("_sizeLabel", &ModBadge::_sizeLabel).Field("_pill", &ModBadge::_pill).Field("_pillLabel", &ModBadge::_pillLabel);
}
