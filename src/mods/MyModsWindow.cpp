#include "mods/MyModsWindow.h"

#include <exception>

#include "content/InstalledMods.h"
#include "mods/InstalledModRow.h"
#include "platform/base/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/NoticeTexts.h"

MyModsWindow* MyModsWindow::Of(const InstalledModRow& row) {
  for (const auto& root : row.GetObject().GetScene().Roots())
    if (auto* window = root->GetComponent<MyModsWindow>()) return window;
  return nullptr;
}

void MyModsWindow::Start() {
  if (!_list || !_emptyState || !_dialog || !_dialogName || !_confirmButton || !_cancelButton)
    throw std::runtime_error("MyModsWindow on \"" + GetObject().Path() +
                             "\" needs its _list, _emptyState, _dialog, _dialogName, _confirmButton and _cancelButton");
  _dialog->SetActive(false);
  _confirmButton->onClick().AddListener(this, &MyModsWindow::ConfirmRemove);
  _cancelButton->onClick().AddListener(this, &MyModsWindow::CancelRemove);
  ShowEmptyStateIfEmpty();
}

void MyModsWindow::OnDestroy() {
  if (auto* button = _confirmButton.TryGet()) button->onClick().RemoveListener(this, &MyModsWindow::ConfirmRemove);
  if (auto* button = _cancelButton.TryGet()) button->onClick().RemoveListener(this, &MyModsWindow::CancelRemove);
}

void MyModsWindow::AskRemove(InstalledModRow& row) {
  asked_ = platform::Ref<InstalledModRow>(row);
  _dialogName->SetText(row.Title());
  _dialog->SetActive(true);
}

void MyModsWindow::CancelRemove() {
  asked_ = nullptr;
  _dialog->SetActive(false);
}

void MyModsWindow::ConfirmRemove() {
  InstalledModRow* row = asked_.TryGet();
  asked_ = nullptr;
  _dialog->SetActive(false);
  if (!row) return;
  try {
    InstalledMods::Current().Remove(row->FileName());
  } catch (const std::exception& error) {
    platform::log::Error(std::string("The mod could not be removed: ") + error.what());
    platform::ShowNotice(kRemoveFailedNotice);
    return;
  }
  row->GetObject().SetActive(false);
  ShowEmptyStateIfEmpty();
}

void MyModsWindow::ShowEmptyStateIfEmpty() {
  bool any = false;
  for (const auto& child : _list->Children())
    if (child->ActiveSelf() && child->GetComponent<InstalledModRow>()) any = true;
  _emptyState->SetActive(!any);
}

void MyModsWindow::DescribeFields(platform::FieldList<MyModsWindow>& fields) {
  fields.Field("_list", &MyModsWindow::_list)
      .Field("_emptyState", &MyModsWindow::_emptyState)
      .Field("_dialog", &MyModsWindow::_dialog)
      .Field("_dialogName", &MyModsWindow::_dialogName)
      .Field("_confirmButton", &MyModsWindow::_confirmButton)
      .Field("_cancelButton", &MyModsWindow::_cancelButton);
}
