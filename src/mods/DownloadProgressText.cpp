/*
 * Builds the progress label from two byte counts, each scaled to its own unit, and a whole
 * percent, with the words, decimal mark and percent sign taken from the translations.
 */
#include "mods/DownloadProgressText.h"

#include <cstdio>
#include <string_view>

#include "platform/services/Localization.h"

namespace {

std::string Localized(std::string_view key) { return platform::Localization::GetLocalizedString("translations", key); }

// The unit changes at 1048576 bytes: 1536 gives "1.5" kilobytes, and 1048575 is still in
// kilobytes, rounded to "1024.0".
std::string Size(std::uint64_t bytes, const std::string& decimal) {
  constexpr double kKilo = 1024.0, kMega = 1024.0 * 1024.0;
  const bool mega = bytes >= static_cast<std::uint64_t>(kMega);
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", static_cast<double>(bytes) / (mega ? kMega : kKilo));
  std::string text = number;
  if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimal);
  return text + " " + Localized(mega ? "ui.modlaunch.megabytes" : "ui.modlaunch.kilobytes");
}

}  // namespace

std::string DownloadProgressText(std::uint64_t received, std::uint64_t total) {
  const std::string decimal = Localized("ui.modlaunch.decimal");
  // A zero total gives 0 instead of a division by zero, and received bytes beyond the total stay
  // at 100. The division rounds down: 999 of 1000 is 99, so 100 appears only when everything has
  // come.
  const std::uint64_t percent = total ? (received >= total ? 100 : received * 100 / total) : 0;
  // The percent sign brings its own space where the language puts one ("12 %").
  return Size(received, decimal) + " " + Localized("ui.modlaunch.of") + " " + Size(total, decimal) + " (" +
         std::to_string(percent) + Localized("ui.modlaunch.percent") + ")";
}
