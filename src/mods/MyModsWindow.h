#pragma once
// MyModsWindow: the My mods screen. Its list holds one InstalledModRow per add-on the data
// folder held when the scene loaded (the instance list "installed"); with none it shows
// its empty state. Removing a row's file asks first in the RemovePrompt scene, put on top;
// a confirmed removal unlinks the file beneath the data folder and takes the row out, a
// failed one keeps the row and tells the user with a notice.
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"

class InstalledModRow;

class MyModsWindow : public platform::Component {
 public:
  static constexpr const char* kRemoveFailedNotice = "ui.notice.remove.failed";

  // The window of the loaded My mods scene that holds `row`, or null.
  static MyModsWindow* Of(const InstalledModRow& row);

  // Starts the question whether to remove `row`'s file, as this window's routine.
  void AskRemove(InstalledModRow& row);
  // Asks in the prompt scene, then removes on yes. The prompt's scene is unloaded on
  // every path; completes once it is gone.
  platform::Task<> LoadRemovePrompt(platform::Ref<InstalledModRow> row);

  static void DescribeFields(platform::FieldList<MyModsWindow>& fields);

 protected:
  void Start() override;

 private:
  void Remove(InstalledModRow& row);
  void ShowEmptyStateIfEmpty();

  platform::Ref<platform::Object> _list;
  platform::Ref<platform::Object> _emptyState;
};
