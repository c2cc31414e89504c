#include "mods/ModPrompt.h"

#include <stdexcept>
#include <string>

#include "ads/AdInitializator.h"
#include "platform/async/Forget.h"
#include "platform/base/Errors.h"

void ModPrompt::Start() {
  _closeButton->onClick().AddListener(this, &ModPrompt::OnCloseButtonClicked);
  _watchAd->onClick().AddListener(this, &ModPrompt::OnAdButtonClicked);
}

void ModPrompt::OnDestroy() {
  if (auto* button = _closeButton.TryGet()) button->onClick().RemoveListener(this, &ModPrompt::OnCloseButtonClicked);
  if (auto* button = _watchAd.TryGet()) button->onClick().RemoveListener(this, &ModPrompt::OnAdButtonClicked);
}

platform::Task<bool> ModPrompt::ProcessPrompt(std::shared_ptr<const ModData> modData) {
  if (!modData) throw std::invalid_argument("ModPrompt::ProcessPrompt was given no mod record");
  _modImage->SetSprite(modData->MainIcon());
  _promptResult.emplace();
  platform::Task<bool> answer = _promptResult->GetTask();
  co_return co_await std::move(answer);
}

void ModPrompt::OnCloseButtonClicked() { Answer(false, "close"); }

void ModPrompt::OnAdButtonClicked() { platform::Forget(WatchAdvert()); }

platform::Task<> ModPrompt::WatchAdvert() {
  const bool rewarded = co_await Quennet::Ads::AdInitializator::Instance().ShowRewardedAsync();
  Answer(rewarded, "the advert's result");
}

// A refused answer is an error for the log (listeners' and forgotten tasks' errors end
// there); the first answer stands.
void ModPrompt::Answer(bool answer, const char* by) {
  if (!_promptResult)
    throw platform::InvalidOperation(std::string("ModPrompt: ") + by +
                                     " came before ProcessPrompt; there is no pending answer");
  if (!_promptResult->TrySetResult(answer))
    throw platform::InvalidOperation(std::string("ModPrompt: ") + by +
                                     " was refused: the prompt has already been answered");
}

void ModPrompt::DescribeFields(platform::FieldList<ModPrompt>& fields) {
  fields.Field("_modImage", &ModPrompt::_modImage)
      .Field("_closeButton", &ModPrompt::_closeButton)
      .Field("_watchAd", &ModPrompt::_watchAd);
}
