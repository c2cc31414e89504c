#include "mods/ModPrompt.h"

#include <stdexcept>

#include "platform/async/Forget.h"

void ModPrompt::Start() {
  _closeButton->onClick().AddListener(this, &ModPrompt::OnCloseButtonClicked);
  _watchAd->onClick().AddListener(this, &ModPrompt::OnAdButtonClicked);
}

void ModPrompt::OnDestroy() {
  _promptResult.Abandon();
  if (auto* button = _closeButton.TryGet()) button->onClick().RemoveListener(this, &ModPrompt::OnCloseButtonClicked);
  if (auto* button = _watchAd.TryGet()) button->onClick().RemoveListener(this, &ModPrompt::OnAdButtonClicked);
}

platform::Task<bool> ModPrompt::ProcessPrompt(std::shared_ptr<const ModData> modData) {
  if (!modData) throw std::invalid_argument("ModPrompt::ProcessPrompt was given no mod record");
  _modImage->SetSprite(modData->MainIcon());
  platform::Task<bool> answer = _promptResult.Ask();
  co_return co_await std::move(answer);
}

// A refused answer is an error for the log (listeners' and forgotten tasks' errors end
// there); the first answer stands.
void ModPrompt::OnCloseButtonClicked() { _promptResult.Answer(false, "close"); }

// Forgotten rather than owned: an advert's result that comes after the prompt has gone is
// still refused in the log.
void ModPrompt::OnAdButtonClicked() { platform::Forget(WatchAdvert()); }

platform::Task<> ModPrompt::WatchAdvert() {
  _promptResult.Check(co_await _promptResult.AnswerWithRewardedAdvert(), "the advert's result");
}

void ModPrompt::DescribeFields(platform::FieldList<ModPrompt>& fields) {
  fields.Field("_modImage", &ModPrompt::_modImage)
      .Field("_closeButton", &ModPrompt::_closeButton)
      .Field("_watchAd", &ModPrompt::_watchAd);
}
