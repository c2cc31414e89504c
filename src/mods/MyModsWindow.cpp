/*
 * Asks before a removal, carries it out and keeps the empty state in step with the rows. AskRemove
 * starts LoadRemovePrompt, which awaits the answer from the prompt scene, unloads that scene and
 * only then calls Remove. A removed row is deactivated rather than destroyed, so the empty state
 * depends on active rows.
 */
#include "mods/MyModsWindow.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "content/InstalledMods.h"
#include "mods/InstalledModRow.h"
#include "mods/RemoveModPrompt.h"
#include "platform/base/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/NoticeTexts.h"
#include "shell/Constants.h"
#include "shell/SceneUtils.h"

MyModsWindow* MyModsWindow::Of(const InstalledModRow& row) {
  for (const auto& root : row.GetObject().GetScene().Roots())
    if (auto* window = root->GetComponent<MyModsWindow>()) return window;
  return nullptr;
}

void MyModsWindow::Start() {
  if (!_list || !_emptyState)
    throw std::runtime_error("MyModsWindow on \"" + GetObject().Path() + "\" needs its _list and _emptyState");
  ShowEmptyStateIfEmpty();
}

void MyModsWindow::AskRemove(InstalledModRow& row) { StartRoutine(LoadRemovePrompt(platform::Ref<InstalledModRow>(row))); }

platform::Task<> MyModsWindow::LoadRemovePrompt(platform::Ref<InstalledModRow> row) {
  const std::string scene = Loading::ToString(Loading::Constants::Scenes::RemovePrompt);
  // Read before the first wait, while the row is most likely there; a row already gone gives an
  // empty title.
  const std::string title = row ? row->Title() : std::string();
  SceneHandle loaded = co_await SceneUtils::LoadScene(scene, SceneLoadMode::Additive);
  // Stays no when the loaded scene holds no prompt.
  bool remove = false;
  if (RemoveModPrompt* prompt = SceneUtils::FindComponentIn<RemoveModPrompt>(loaded)) remove = co_await prompt->ProcessPrompt(title);
  co_await SceneUtils::UnloadScene(scene);
  // Looked up again, because the row may have gone while the question was open.
  if (InstalledModRow* asked = row.TryGet(); remove && asked) Remove(*asked);
}

void MyModsWindow::Remove(InstalledModRow& row) {
  try {
    InstalledMods::Current().Remove(row.FileName());
  } catch (const std::exception& error) {
    platform::log::Error(std::string("The mod could not be removed: ") + error.what());
    platform::ShowNotice(kRemoveFailedNotice);
    return;
  }
  // Comes before the count below, which skips inactive children.
  row.GetObject().SetActive(false);
  ShowEmptyStateIfEmpty();
}

void MyModsWindow::ShowEmptyStateIfEmpty() {
  bool any = false;
  for (const auto& child : _list->Children())
    if (child->ActiveSelf() && child->GetComponent<InstalledModRow>()) any = true;
  _emptyState->SetActive(!any);
}

void MyModsWindow::DescribeFields(platform::FieldList<MyModsWindow>& fields) {
  fields.Field("_list", &MyModsWindow::_list).Field("_emptyState", &MyModsWindow::_emptyState);
}
