/*
 * Formats byte counts and dates for display, with integer arithmetic for the sizes so that no
 * floating-point error creeps in.
 */
#include "ui/SizeText.h"

#include <ctime>
#include <string_view>

#include "platform/services/Localization.h"

namespace {

std::string Text(std::string_view key) { return platform::Localization::GetLocalizedString("translations", key); }

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  static constexpr std::string_view kUnits[] = {"ui.size.bytes", "ui.size.kb", "ui.size.mb", "ui.size.gb"};
  if (bytes < 1024) return std::to_string(bytes) + " " + Text(kUnits[0]);
  // Tenths of the unit, rounded, so 1023.96 KB shows as "1024 KB" rather than "1023.10".
  std::size_t unit = 1;
  std::uint64_t scale = 1024;
  // Moves on from a twentieth of a unit below the next one's start: for KB, scale / 20 is 51, so
  // 1048525 bytes already show as 1.0 MB.
  while (unit + 1 < std::size(kUnits) && bytes >= scale * 1024 - scale / 20) {
    scale *= 1024;
    ++unit;
  }
  // Half the scale is added to round to the nearest tenth: 4200 bytes give (42000 + 512) / 1024 =
  // 41, shown as 4.1.
  const std::uint64_t tenths = (bytes * 10 + scale / 2) / scale;
  std::string number;
  if (tenths < 100) {
    std::string separator = Text("ui.size.decimal");
    // A language without this key gets a point, not the missing-key marker in the middle of a
    // number.
    if (separator.empty() || separator == platform::Localization::MissingMarker("translations", "ui.size.decimal"))
      separator = ".";
    number = std::to_string(tenths / 10) + separator + std::to_string(tenths % 10);
  } else {
    number = std::to_string((tenths + 5) / 10);
  }
  return number + " " + Text(kUnits[unit]);
}

std::string DateText(std::int64_t secondsSinceEpoch) {
  const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (!::localtime_r(&time, &local)) return {};
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) return {};
  return text;
}

