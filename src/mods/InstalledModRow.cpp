/*
 * Fills one row from its file name, size and date fields and connects its two buttons. The title
 * starts as the file name and gives way to the translated catalogue name when the shown catalogue
 * has one. Opening is done here, after a check of the name, while removal is passed on to the
 * window the row belongs to.
 */
#include "mods/InstalledModRow.h"

#include "content/AndroidContentOpenerWrapper.h"
#include "content/CatalogueShelf.h"
#include "content/InstalledMods.h"
#include "mods/MyModsWindow.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Localization.h"
#include "ui/SizeText.h"

void InstalledModRow::Start() {
  // Checked before anything is set, so a row with a missing widget fails with its own path in the
  // message.
  if (!_title || !_details || !_openButton || !_removeButton)
    throw std::runtime_error("InstalledModRow on \"" + GetObject().Path() +
                             "\" needs its _title, _details, _openButton and _removeButton widgets");
  title_ = _fileName;
  // A negative size is shown as zero; the cast to unsigned alone would turn -1 into an enormous
  // number.
  std::string details = SizeText(static_cast<std::uint64_t>(_size < 0 ? 0 : _size)) + "  ·  " + DateText(_modified);
  const CatalogueItem* item =
      FindItemByStreamingPath(CatalogueShelf::Current(platform::AppPaths::AssetsPath()), false, _fileName);
  if (item && !item->nameKey.empty()) {
    title_ = platform::Localization::GetLocalizedString("translations", item->nameKey);
    // The translated name has taken the title, so the file name moves to the details and stays
    // visible.
    details += "  ·  " + _fileName;
  }
  _title->SetText(title_);
  _details->SetText(details);
  _openButton->onClick().AddListener(this, &InstalledModRow::Open);
  _removeButton->onClick().AddListener(this, &InstalledModRow::AskRemove);
}

void InstalledModRow::OnDestroy() {
  // A button may be gone before its row, so each is looked up again before its listener is
  // removed.
  if (auto* button = _openButton.TryGet()) button->onClick().RemoveListener(this, &InstalledModRow::Open);
  if (auto* button = _removeButton.TryGet()) button->onClick().RemoveListener(this, &InstalledModRow::AskRemove);
}

void InstalledModRow::Open() {
  // The name is checked before it is joined to the data folder, so a name that is not an add-on's
  // never reaches the content opener.
  if (!InstalledMods::IsAddonName(_fileName)) {
    platform::log::Error("InstalledModRow on \"" + GetObject().Path() + "\" names no add-on: \"" + _fileName + "\"");
    return;
  }
  AndroidContentOpenerWrapper::OpenContent((platform::AppPaths::PersistentDataPath() / _fileName).string());
}

void InstalledModRow::AskRemove() {
  if (MyModsWindow* window = MyModsWindow::Of(*this))
    window->AskRemove(*this);
  else
    platform::log::Error("InstalledModRow on \"" + GetObject().Path() + "\" has no My mods window to ask");
}

void InstalledModRow::DescribeFields(platform::FieldList<InstalledModRow>& fields) {
  fields.Field("_fileName", &InstalledModRow::_fileName)
      .Field("_size", &InstalledModRow::_size)
      .Field("_modified", &InstalledModRow::_modified)
      .Field("_title", &InstalledModRow::_title)
      .Field("_details", &InstalledModRow::_details)
      .Field("_openButton", &InstalledModRow::_openButton)
      .Field("_removeButton", &InstalledModRow::_removeButton);
}
