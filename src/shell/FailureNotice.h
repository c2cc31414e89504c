#pragma once
// FailureNotice: tells the user, in their language, why an install or a gallery save
// failed (no space; storage the app may not write to; a file that is missing or damaged).
// The error itself still travels on to whoever waits, and so to the log.
#include <exception>
#include <string_view>

namespace Loading {

// The notice keys for `error` (see platform/services/NoticeTexts.h).
std::string_view InstallFailureNotice(const std::exception_ptr& error);
std::string_view SaveFailureNotice(const std::exception_ptr& error);

// Whether `error` is a download the user cancelled: told, but no fault to log.
bool WasCancelled(const std::exception_ptr& error);

// Shows the notice for `error`.
void TellInstallFailed(const std::exception_ptr& error);
void TellSaveFailed(const std::exception_ptr& error);

}  // namespace Loading
