#pragma once
// ColorGroupType: the role an element plays in the colour scheme. Scene files store the
// numbers, so they never change.
#include <cstdint>
#include <optional>
#include <string_view>

enum class ColorGroupType : std::int32_t {
  Header = 0,
  Background = 1,
  Navigation = 2,
  Text = 3,
};

inline constexpr int kColorGroupTypeCount = 4;

// "Header", "Background", "Navigation", "Text"; empty for a number outside the enumeration.
std::string_view ColorGroupTypeName(ColorGroupType type);
// The group of that name, or none.
std::optional<ColorGroupType> ColorGroupTypeFromName(std::string_view name);
