#pragma once
// RemoveModPrompt: the confirmation over My mods before an installed add-on is removed. It
// names the mod; cancel (also the back key) answers no, remove answers yes. Removing the
// file and unloading the prompt's scene are its caller's.
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/PromptAnswer.h"

class RemoveModPrompt : public platform::Component {
 public:
  // Shows `title` and completes with the user's answer. A second call fails the first
  // one's waiter, as does the prompt's destruction before an answer.
  platform::Task<bool> ProcessPrompt(std::string title);

  void OnCancelClicked();
  void OnRemoveClicked();

  static void DescribeFields(platform::FieldList<RemoveModPrompt>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Text> _modName;
  platform::Ref<platform::Button> _cancelButton;
  platform::Ref<platform::Button> _removeButton;
  PromptAnswer _answer{"RemoveModPrompt", "ProcessPrompt"};
};
