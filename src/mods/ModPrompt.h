#pragma once
// ModPrompt: the unlock prompt over the launch window. It shows the mod's icon; close
// answers no, watch advert answers with the rewarded advert's yes/no. Applying the answer
// and unloading the prompt's scene are its caller's.
#include <memory>

#include "mods/ModData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/PromptAnswer.h"

class ModPrompt : public platform::Component {
 public:
  // Shows the record's icon and completes with the user's answer. A call replaces any
  // earlier pending answer, whose waiter fails with InvalidOperation; so does the waiter
  // of a prompt destroyed before it was answered. Fails with std::invalid_argument for a
  // null record.
  platform::Task<bool> ProcessPrompt(std::shared_ptr<const ModData> modData);

  // Answers no. Before ProcessPrompt, or after the answer, only an error reaches the log.
  void OnCloseButtonClicked();
  // Shows a rewarded advert and answers with its result (a late result is refused).
  void OnAdButtonClicked();

  static void DescribeFields(platform::FieldList<ModPrompt>& fields);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Task<> WatchAdvert();

  platform::Ref<platform::Image> _modImage;
  platform::Ref<platform::Button> _closeButton;
  platform::Ref<platform::Button> _watchAd;
  PromptAnswer _promptResult{"ModPrompt", "ProcessPrompt"};
};
