#pragma once
// PromptAnswer: the one pending yes/no answer of a prompt window, which its buttons or a
// rewarded advert give. The first answer stands and a later one is refused. A wait never
// hangs: a new question fails the one still pending, and so does the prompt going away
// (`Abandon`, from its OnDestroy), each with an error that says so.
#include <optional>
#include <string>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"

class PromptAnswer {
 public:
  enum class Outcome { Taken, NotAsked, AlreadyAnswered };

  // `prompt` names the prompt in messages ("ModPrompt"), `question` the call that asks
  // ("ProcessPrompt").
  PromptAnswer(std::string prompt, std::string question);

  // A fresh question; completes with its answer. One still pending fails first.
  platform::Task<bool> Ask();
  // Gives the answer, unless nothing was asked or it was answered already.
  Outcome TryAnswer(bool answer);
  // TryAnswer, with InvalidOperation naming `by` when the answer is refused.
  void Answer(bool answer, const char* by) { Check(TryAnswer(answer), by); }
  // Throws that InvalidOperation for an outcome other than Taken.
  void Check(Outcome outcome, const char* by) const;
  // Shows a rewarded advert and tries to answer with its result. The owner must stay alive
  // until the task ends: await it from a member coroutine of the owning component.
  platform::Task<Outcome> AnswerWithRewardedAdvert();
  // The prompt goes: a question still pending fails.
  void Abandon();

 private:
  void Fail(const std::string& why);

  std::string prompt_;
  std::string question_;
  std::optional<platform::CompletionSource<bool>> pending_;
};
