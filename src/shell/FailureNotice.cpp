#include "shell/FailureNotice.h"

#include <cerrno>
#include <system_error>

#include "content/WebRequestException.h"
#include "platform/services/NoticeTexts.h"

namespace Loading {
namespace {

enum class Cause { NoSpace, NotWritable, BadSource };

// A full disk, a quota or a file-size limit are all "no space" to the user; any other
// system error while writing is storage the app may not write to; anything else (a read
// from the streaming assets that failed, a record naming no usable file) is the source.
Cause CauseOf(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const WebRequestException&) {
    return Cause::BadSource;
  } catch (const std::system_error& failure) {
    const int code = failure.code().value();
    if (failure.code().category() == std::generic_category() || failure.code().category() == std::system_category())
      if (code == ENOSPC || code == EFBIG || code == EDQUOT) return Cause::NoSpace;
    return Cause::NotWritable;
  } catch (...) {
  }
  return Cause::BadSource;
}

}  // namespace

std::string_view InstallFailureNotice(const std::exception_ptr& error) {
  switch (CauseOf(error)) {
    case Cause::NoSpace: return platform::notice::kInstallNoSpace;
    case Cause::NotWritable: return platform::notice::kInstallNotWritable;
    case Cause::BadSource: break;
  }
  return platform::notice::kInstallDamaged;
}

std::string_view SaveFailureNotice(const std::exception_ptr& error) {
  return CauseOf(error) == Cause::NoSpace ? platform::notice::kSaveNoSpace : platform::notice::kSaveFailed;
}

void TellInstallFailed(const std::exception_ptr& error) { platform::ShowNotice(InstallFailureNotice(error)); }

void TellSaveFailed(const std::exception_ptr& error) { platform::ShowNotice(SaveFailureNotice(error)); }

}  // namespace Loading
