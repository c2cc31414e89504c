#include "shell/FailureNotice.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include "content/WebRequestException.h"
#include "platform/services/Download.h"
#include "platform/services/NoticeTexts.h"

namespace Loading {
namespace {

enum class Cause { NoSpace, NotWritable, BadSource, Cancelled, NotFetched, FetchedDamaged };

// A full disk, a quota or a file-size limit are all "no space" to the user; any other
// system error while writing is storage the app may not write to; a download says how it
// failed; anything else (a read from the streaming assets that failed, a record naming no
// usable file) is the source.
Cause CauseOf(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const WebRequestException&) {
    return Cause::BadSource;
  } catch (const platform::DownloadError& failure) {
    switch (failure.Failure()) {
      case platform::DownloadFailure::Cancelled: return Cause::Cancelled;
      case platform::DownloadFailure::Connection: return Cause::NotFetched;
      case platform::DownloadFailure::Damaged: return Cause::FetchedDamaged;
    }
  } catch (const std::system_error& failure) {
    const int code = failure.code().value();
    if (failure.code().category() == std::generic_category() || failure.code().category() == std::system_category())
      if (code == ENOSPC || code == EFBIG || code == EDQUOT) return Cause::NoSpace;
    return Cause::NotWritable;
  } catch (...) {
  }
  return Cause::BadSource;
}

// The same words for a mod and a skin: the download is what failed.
std::optional<std::string_view> DownloadNotice(Cause cause) {
  switch (cause) {
    case Cause::Cancelled: return platform::notice::kDownloadCancelled;
    case Cause::NotFetched: return platform::notice::kDownloadFailed;
    case Cause::FetchedDamaged: return platform::notice::kDownloadDamaged;
    default: return std::nullopt;
  }
}

}  // namespace

std::string_view InstallFailureNotice(const std::exception_ptr& error) {
  const Cause cause = CauseOf(error);
  if (auto notice = DownloadNotice(cause)) return *notice;
  switch (cause) {
    case Cause::NoSpace: return platform::notice::kInstallNoSpace;
    case Cause::NotWritable: return platform::notice::kInstallNotWritable;
    default: break;
  }
  return platform::notice::kInstallDamaged;
}

std::string_view SaveFailureNotice(const std::exception_ptr& error) {
  const Cause cause = CauseOf(error);
  if (auto notice = DownloadNotice(cause)) return *notice;
  return cause == Cause::NoSpace ? platform::notice::kSaveNoSpace : platform::notice::kSaveFailed;
}

bool WasCancelled(const std::exception_ptr& error) { return CauseOf(error) == Cause::Cancelled; }

void TellInstallFailed(const std::exception_ptr& error) { platform::ShowNotice(InstallFailureNotice(error)); }

void TellSaveFailed(const std::exception_ptr& error) { platform::ShowNotice(SaveFailureNotice(error)); }

}  // namespace Loading
