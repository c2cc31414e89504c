/*
 * Converts colour groups to names and back through one table, whose order has to match the
 * enumeration's numbers.
 */
#include "ui/ColorGroupType.h"

#include <array>

namespace {
constexpr std::array<std::string_view, kColorGroupTypeCount> kNames{"Header", "Background", "Navigation", "Text"};
}

std::string_view ColorGroupTypeName(ColorGroupType type) {
  const auto index = static_cast<std::int32_t>(type);
  // The number is checked while still signed, so that a negative one is caught before the cast to
  // an unsigned index.
  if (index < 0 || index >= kColorGroupTypeCount) return {};
  return kNames[static_cast<std::size_t>(index)];
}

std::optional<ColorGroupType> ColorGroupTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<ColorGroupType>(i);
  return std::nullopt;
}
