#pragma once
// ColorScheme: one colour (RGBA) for each colour group, read from a theme file
// assets/themes/<name>.json:
//   {"Header": [r, g, b, a], "Background": [...], "Navigation": [...], "Text": [...]}
// every group given, each number from 0 to 1, nothing else in the file. Apply recolours
// every ColorGroup of a scene; InstallColorScheme applies it to each scene as it activates.
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "ui/ColorGroupType.h"

namespace platform {
class Object;
class Scene;
class SceneManager;
}  // namespace platform

// A theme that cannot be used; the message names the file and what is wrong.
class ThemeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ColorScheme {
 public:
  static constexpr const char* kDefaultTheme = "dark";
  // Theme files are small; a bigger file is refused rather than read.
  static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

  // <assets>/themes/<name>.json for a plain `name`, whether or not it exists.
  static std::filesystem::path ThemeFileName(const std::filesystem::path& assets, std::string_view name) {
    return assets / "themes" / (std::string(name) + ".json");
  }
  // <assets>/themes/<name>.json. Throws ThemeError for a name that is not a plain file
  // name (so no name leaves the folder) or whose file does not exist.
  static std::filesystem::path ThemeFile(const std::filesystem::path& assets, std::string_view name);
  // Reads the theme `name` from <assets>/themes; throws ThemeError naming the file.
  static ColorScheme Load(const std::filesystem::path& assets, std::string_view name);
  // Reads a theme file; throws ThemeError naming the file.
  static ColorScheme LoadFile(const std::filesystem::path& file);

  platform::Color ColorOf(ColorGroupType group) const;

  // Recolours every ColorGroup in the scene (inactive objects too). A group whose number
  // is outside the enumeration, or whose object cannot be coloured, is logged as an error
  // naming the object and skipped; the others are still coloured. Answers how many were.
  int Apply(platform::Scene& scene) const;
  int Apply(platform::Object& root) const;

 private:
  std::array<platform::Color, kColorGroupTypeCount> colors_{};
};

// Applies `scheme` to every scene `scenes` activates from now on.
void InstallColorScheme(platform::SceneManager& scenes, const ColorScheme& scheme);
