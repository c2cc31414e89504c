#include "mods/DownloadProgressText.h"

#include <cstdio>
#include <string_view>

#include "platform/services/Localization.h"

namespace {

std::string Localized(std::string_view key) { return platform::Localization::GetLocalizedString("translations", key); }

// `text` with "{0}" replaced by `value`.
std::string Filled(std::string text, std::string_view placeholder, const std::string& value) {
  if (const auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

std::string Size(std::uint64_t bytes, const std::string& decimal) {
  constexpr double kKilo = 1024.0, kMega = 1024.0 * 1024.0;
  const bool mega = bytes >= static_cast<std::uint64_t>(kMega);
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", static_cast<double>(bytes) / (mega ? kMega : kKilo));
  std::string text = number;
  if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimal);
  return Filled(Localized(mega ? "ui.modlaunch.megabytes" : "ui.modlaunch.kilobytes"), "{0}", text);
}

}  // namespace

std::string DownloadProgressText(std::uint64_t received, std::uint64_t total) {
  const std::string decimal = Localized("ui.modlaunch.decimal");
  const std::uint64_t percent = total ? (received >= total ? 100 : received * 100 / total) : 0;
  std::string text = Localized("ui.modlaunch.progress");
  text = Filled(std::move(text), "{0}", Size(received, decimal));
  text = Filled(std::move(text), "{1}", Size(total, decimal));
  return Filled(std::move(text), "{2}", std::to_string(percent));
}
