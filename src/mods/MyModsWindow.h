#pragma once
// MyModsWindow: the My mods screen. Its list holds one InstalledModRow per add-on the data
// folder held when the scene loaded (the instance list "installed"); with none it shows
// its empty state. Removing a row's file asks first in the window's dialog; a confirmed
// removal unlinks the file beneath the data folder and takes the row out, a failed one
// keeps the row and tells the user with a notice.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class InstalledModRow;

class MyModsWindow : public platform::Component {
 public:
  static constexpr const char* kRemoveFailedNotice = "ui.notice.remove.failed";

  // The window of the loaded My mods scene that holds `row`, or null.
  static MyModsWindow* Of(const InstalledModRow& row);

  // Shows the dialog asking whether to remove `row`'s file.
  void AskRemove(InstalledModRow& row);
  // The dialog's answers.
  void ConfirmRemove();
  void CancelRemove();

  static void DescribeFields(platform::FieldList<MyModsWindow>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowEmptyStateIfEmpty();

  platform::Ref<platform::Object> _list;
  platform::Ref<platform::Object> _emptyState;
  platform::Ref<platform::Object> _dialog;
  platform::Ref<platform::Text> _dialogName;  // the name of the mod asked about
  platform::Ref<platform::Button> _confirmButton;
  platform::Ref<platform::Button> _cancelButton;
  platform::Ref<InstalledModRow> asked_;
};
