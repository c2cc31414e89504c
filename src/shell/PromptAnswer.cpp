/*
 * Keeps one question at a time in an optional completion source: Ask puts a new source there and
 * hands out its task, and TryAnswer completes it. An empty pending_ means nothing was asked yet,
 * while a completed source stays in place, which tells a late answer from an early one.
 */
#include "shell/PromptAnswer.h"

#include <exception>
#include <utility>

#include "ads/AdInitializator.h"
#include "platform/base/Errors.h"

PromptAnswer::PromptAnswer(std::string prompt, std::string question)
    : prompt_(std::move(prompt)), question_(std::move(question)) {}

platform::Task<bool> PromptAnswer::Ask() {
  // The earlier waiter resumes inside Fail while the old source is still the one listed,
  // so whatever it answers then is refused rather than answering the new question.
  Fail(prompt_ + ": " + question_ + " was called again before the earlier one was answered");
  // Destroys the previous source, so it has to come after Fail.
  pending_.emplace();
  return pending_->GetTask();
}

PromptAnswer::Outcome PromptAnswer::TryAnswer(bool answer) {
  if (!pending_) return Outcome::NotAsked;
  // A source completed by Fail refuses the result too: an answer after a question was abandoned
  // gives AlreadyAnswered.
  return pending_->TrySetResult(answer) ? Outcome::Taken : Outcome::AlreadyAnswered;
}

void PromptAnswer::Check(Outcome outcome, const char* by) const {
  switch (outcome) {
    case Outcome::Taken:
      return;
    case Outcome::NotAsked:
      throw platform::InvalidOperation(prompt_ + ": " + by + " came before " + question_ + "; there is no pending answer");
    case Outcome::AlreadyAnswered:
      throw platform::InvalidOperation(prompt_ + ": " + by + " was refused: the prompt has already been answered");
  }
}

platform::Task<PromptAnswer::Outcome> PromptAnswer::AnswerWithRewardedAdvert() {
  // The outcome is judged when the advert ends, not when it starts.
  const bool rewarded = co_await Quennet::Ads::AdInitializator::Instance().ShowRewardedAsync();
  co_return TryAnswer(rewarded);
}

void PromptAnswer::Abandon() { Fail(prompt_ + " was destroyed (its scene unloaded) before it was answered"); }

void PromptAnswer::Fail(const std::string& why) {
  if (pending_ && !pending_->IsCompleted())
    pending_->TrySetException(std::make_exception_ptr(platform::InvalidOperation(why)));
}
