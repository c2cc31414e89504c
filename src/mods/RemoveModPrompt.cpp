/*
 * Turns a yes/no dialog into an awaitable answer: ProcessPrompt opens a question on _answer and
 * suspends, and whichever button is tapped completes it. Start wires the buttons and OnDestroy
 * unwires them, after giving up a question still open.
 */
#include "mods/RemoveModPrompt.h"

#include <stdexcept>
#include <utility>

void RemoveModPrompt::Start() {
  if (!_modName || !_cancelButton || !_removeButton)
    throw std::runtime_error("RemoveModPrompt on \"" + GetObject().Path() +
                             "\" needs its _modName, _cancelButton and _removeButton widgets");
  _cancelButton->onClick().AddListener(this, &RemoveModPrompt::OnCancelClicked);
  _removeButton->onClick().AddListener(this, &RemoveModPrompt::OnRemoveClicked);
}

void RemoveModPrompt::OnDestroy() {
  // Given up first, so that a caller still waiting fails instead of hanging once the prompt is
  // gone.
  _answer.Abandon();
  // TryGet, because the button may have been destroyed before this component.
  if (auto* button = _cancelButton.TryGet()) button->onClick().RemoveListener(this, &RemoveModPrompt::OnCancelClicked);
  if (auto* button = _removeButton.TryGet()) button->onClick().RemoveListener(this, &RemoveModPrompt::OnRemoveClicked);
}

platform::Task<bool> RemoveModPrompt::ProcessPrompt(std::string title) {
  if (auto* name = _modName.TryGet()) name->SetText(std::move(title));
  platform::Task<bool> answer = _answer.Ask();
  co_return co_await std::move(answer);
}

void RemoveModPrompt::OnCancelClicked() { _answer.Answer(false, "cancel"); }

void RemoveModPrompt::OnRemoveClicked() { _answer.Answer(true, "remove"); }

void RemoveModPrompt::DescribeFields(platform::FieldList<RemoveModPrompt>& fields) {
  fields.Field("_modName", &RemoveModPrompt::_modName)
      .Field("_cancelButton", &RemoveModPrompt::_cancelButton)
      .Field("_removeButton", &RemoveModPrompt::_removeButton);
}
