#pragma once
// SkinLoadWindow: the prompt that unlocks one skin with a rewarded advert and saves its
// texture into the picture gallery. It sits on a root object of the SkinLoad scene; the
// catalogue entry that loaded the scene hands it the record through ProcessPrompt and
// unloads the scene once the task has ended.
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/PromptAnswer.h"
#include "skins/SkinData.h"

class SkinLoadWindow : public platform::Component {
 public:
  // The gallery album that unlocked skins are saved into.
  static constexpr const char* kAlbum = "Skins Minecraft";

  // Shows the skin's picture and waits for the answer (a later call, or the window's
  // destruction, fails a wait still pending): close answers no; the advert button
  // answers with the advert's yes or no. On yes, reads the texture `SkinTexturePath` from
  // the streaming assets and saves it unchanged into the album under that name (the gallery
  // keeps its last part), and answers yes only once the picture is written. Fails instead
  // of answering when the texture cannot be read or saved; nothing is saved then.
  platform::Task<bool> ProcessPrompt(std::shared_ptr<const SkinData> skinData);

  // Click handlers. Answering when no prompt is pending, or when it has already been
  // answered, throws InvalidOperation (logged by the click event); the first answer stands.
  void OnCloseButtonClicked();
  // Shows a rewarded advert, then answers with its outcome (an error for the log when the
  // prompt cannot take an answer then).
  void OnAdButtonClicked();

  static void DescribeFields(platform::FieldList<SkinLoadWindow>& fields);

 protected:
  // The buttons are wired when the scene creates the window, before ProcessPrompt can run.
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Task<> AnswerWithRewardedAdvert();
  void Answer(PromptAnswer::Outcome outcome, const char* by) const;

  platform::Ref<platform::Image> _skinImage;
  platform::Ref<platform::Button> _close;
  platform::Ref<platform::Button> _watchAd;
  PromptAnswer _skinLoadSource{"The skin prompt", "ProcessPrompt"};
};
