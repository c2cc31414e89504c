/*
 * Runs the skin prompt: ProcessPrompt shows the picture and suspends on _skinLoadSource until a
 * button handler answers it. Close answers no at once, while the advert button answers when its
 * advert ends. After a yes, the same coroutine reads the texture and saves it, so its result tells
 * whether the picture was saved and not just whether the advert was watched.
 */
#include "skins/SkinLoadWindow.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "content/ServedFiles.h"
#include "platform/async/Forget.h"
#include "platform/base/Errors.h"
#include "platform/core/Object.h"
#include "platform/services/Gallery.h"
#include "shell/FailureNotice.h"

void SkinLoadWindow::Awake() {
  if (!_close || !_watchAd)
    throw std::runtime_error("SkinLoadWindow on \"" + GetObject().Path() + "\" needs its _close and _watchAd buttons");
  _close->onClick().AddListener(this, &SkinLoadWindow::OnCloseButtonClicked);
  _watchAd->onClick().AddListener(this, &SkinLoadWindow::OnAdButtonClicked);
}

void SkinLoadWindow::OnDestroy() {
  // Does nothing once the question has been answered, so a save already under way is not failed
  // from here.
  _skinLoadSource.Abandon();
  if (auto* close = _close.TryGet()) close->onClick().RemoveListener(this, &SkinLoadWindow::OnCloseButtonClicked);
  if (auto* watchAd = _watchAd.TryGet()) watchAd->onClick().RemoveListener(this, &SkinLoadWindow::OnAdButtonClicked);
}

// The record is taken by value so that the coroutine shares its ownership across the waits.
platform::Task<bool> SkinLoadWindow::ProcessPrompt(std::shared_ptr<const SkinData> skinData) {
  if (!skinData) throw std::invalid_argument("The skin prompt on \"" + GetObject().Path() + "\" was given no skin record");
  _skinImage->SetSprite(skinData->DisplayedIcon());
  const bool answer = co_await _skinLoadSource.Ask();
  if (!answer) co_return false;

  std::exception_ptr failed;
  try {
    // A copy, because the record is const and shared while the name is moved into the save below.
    std::string skinName = skinData->SkinTexturePath();
    platform::ByteBuffer bytes = co_await Loading::GetCatalogueFileBytes(skinName);
    // Awaited: a save that fails must fail the prompt rather than count as done.
    std::string album = kAlbum;
    co_await platform::Gallery::SaveImageToGalleryAsync(std::move(bytes), std::move(album), std::move(skinName));
  } catch (...) {
    failed = std::current_exception();
  }
  if (failed) {
    // Told on screen; the error still fails the prompt and reaches the log.
    Loading::TellSaveFailed(failed);
    std::rethrow_exception(failed);
  }
  co_return true;
}

void SkinLoadWindow::OnCloseButtonClicked() { Answer(_skinLoadSource.TryAnswer(false), "the close button"); }

// Forgotten rather than owned: an advert's result that comes after the window has gone is
// still refused in the log.
void SkinLoadWindow::OnAdButtonClicked() { platform::Forget(AnswerWithRewardedAdvert()); }

platform::Task<> SkinLoadWindow::AnswerWithRewardedAdvert() {
  // If close is tapped while the advert runs, the no stands: the advert's result comes back as
  // AlreadyAnswered and Answer throws.
  Answer(co_await _skinLoadSource.AnswerWithRewardedAdvert(), "the rewarded advert");
}

// Reports an outcome that TryAnswer has already settled; like PromptAnswer::Check, but in this
// window's wording.
void SkinLoadWindow::Answer(PromptAnswer::Outcome outcome, const char* by) const {
  switch (outcome) {
    case PromptAnswer::Outcome::Taken:
      return;
    case PromptAnswer::Outcome::NotAsked:
      throw platform::InvalidOperation(std::string("The skin prompt got an answer from ") + by +
                                       " before it was asked anything");
    case PromptAnswer::Outcome::AlreadyAnswered:
      throw platform::InvalidOperation(std::string("The skin prompt has already been answered; ") + by +
                                       " came too late");
  }
}

void SkinLoadWindow::DescribeFields(platform::FieldList<SkinLoadWindow>& fields) {
  fields.Field("_skinImage", &SkinLoadWindow::_skinImage)
      .Field("_close", &SkinLoadWindow::_close)
      .Field("_watchAd", &SkinLoadWindow::_watchAd);
}
