#pragma once
// What a script command answers, both for the check of its arguments before the script runs
// and for carrying it out: passed, or failed with what was wrong (the problem with the
// arguments, or what was seen instead of what the line expects).
#include <string>
#include <utility>

class [[nodiscard]] CommandResult {
 public:
  static CommandResult Passed() { return CommandResult(); }
  // A failure always fails, whatever its text; an empty text is shown as such.
  static CommandResult Failed(std::string why) { return CommandResult(std::move(why)); }

  bool Ok() const noexcept { return !failed_; }
  explicit operator bool() const noexcept { return Ok(); }
  // What was wrong; empty when it passed.
  const std::string& Failure() const noexcept { return why_; }

 private:
  CommandResult() = default;
  explicit CommandResult(std::string why) : failed_(true), why_(std::move(why)) {}

  bool failed_ = false;
  std::string why_;
};
