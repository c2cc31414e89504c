#pragma once
// The keys of the notices the platform and its callers raise, in the string table
// "translations", and ShowNotice, which raises one in the user's language. The texts
// themselves belong to the app's tables; a key missing there shows the lookup's marker.
#include <string_view>

namespace platform {

namespace notice {
// Opening a file or a URL (raised by the desktop opener itself).
inline constexpr std::string_view kNoAppForFile = "ui.notice.open.noapp";
inline constexpr std::string_view kFileMissing = "ui.notice.open.missing";
inline constexpr std::string_view kFileNotOpened = "ui.notice.open.failed";
inline constexpr std::string_view kStoreNotOpened = "ui.notice.open.store";
inline constexpr std::string_view kLinkNotOpened = "ui.notice.open.link";
// Installing and saving.
inline constexpr std::string_view kInstallNoSpace = "ui.notice.install.nospace";
inline constexpr std::string_view kInstallNotWritable = "ui.notice.install.denied";
inline constexpr std::string_view kInstallDamaged = "ui.notice.install.damaged";
inline constexpr std::string_view kSaveFailed = "ui.notice.save.failed";
inline constexpr std::string_view kSaveNoSpace = "ui.notice.save.nospace";
// Rewarded adverts the user asked for.
inline constexpr std::string_view kNoAdvert = "ui.notice.advert.none";
inline constexpr std::string_view kAdvertFailed = "ui.notice.advert.failed";
// Downloads.
inline constexpr std::string_view kDownloadFailed = "ui.notice.download.failed";
inline constexpr std::string_view kDownloadCancelled = "ui.notice.download.cancelled";
inline constexpr std::string_view kOffline = "ui.notice.download.offline";
inline constexpr std::string_view kDownloadDamaged = "ui.notice.download.damaged";
}  // namespace notice

// Shows the text of `key` from the table "translations" as a notice on the current
// engine's board. A table that cannot be read is logged and the key itself shown.
void ShowNotice(std::string_view key);

}  // namespace platform
