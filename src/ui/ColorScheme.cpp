/*
 * Reads a theme from JSON into one colour per group and paints object trees with it. Load resolves
 * the name to a path, and LoadFile checks the content strictly, so a scheme it returns has every
 * group set. Apply walks from the roots down and looks up each group's colour, catching failures
 * per component so that one bad group doesn't stop the rest.
 */
#include "ui/ColorScheme.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneJson.h"
#include "platform/core/SceneManager.h"
#include "ui/ColorGroup.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

fs::path ColorScheme::ThemeFile(const fs::path& assets, std::string_view name) {
  const fs::path folder = assets / "themes";
  // Both kinds of slash are refused on every platform, and so is a null character, which could cut
  // the path short once it reaches the operating system.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    throw ThemeError("unknown theme " + Quoted(name) + ": a theme is named by a plain file name in " + folder.string());
  fs::path file = folder / (std::string(name) + ".json");
  std::error_code error;
  // With an error code passed in, the check answers false instead of throwing, so a path that
  // can't be examined also ends as a ThemeError.
  if (!fs::is_regular_file(file, error))
    throw ThemeError("unknown theme " + Quoted(name) + ": " + file.string() + " does not exist");
  return file;
}

ColorScheme ColorScheme::Load(const fs::path& assets, std::string_view name) {
  return LoadFile(ThemeFile(assets, name));
}

ColorScheme ColorScheme::LoadFile(const fs::path& file) {
  const std::string where = file.string() + ": ";
  platform::SceneValue top;
  try {
    top = platform::ReadSceneJsonFile(file, kMaxFileBytes);
  } catch (const platform::SceneFormatError& error) {
    throw ThemeError(error.what());  // names the file
  }
  if (!top.IsObject())
    throw ThemeError(where + "expected an object {\"Header\": [r, g, b, a], ...}, found " + top.KindName());
  ColorScheme scheme;
  // Records which groups the file named, for the completeness check after the loop.
  std::array<bool, kColorGroupTypeCount> given{};
  for (const auto& [key, value] : top.AsObject()) {
    auto group = ColorGroupTypeFromName(key);
    if (!group)
      throw ThemeError(where + "unknown member " + Quoted(key) +
                       " (a theme holds Header, Background, Navigation, Text)");
    const std::string field = where + Quoted(key) + ": ";
    if (!value.IsArray() || value.AsArray().size() != 4)
      throw ThemeError(field + "expected [r, g, b, a], four numbers from 0 to 1");
    float rgba[4];
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& number = value.AsArray()[i];
      // The range is written as a negated test so that a NaN, which fails both comparisons, is
      // refused too.
      if (!number.IsNumber() || !(number.AsNumber() >= 0 && number.AsNumber() <= 1))
        throw ThemeError(field + "expected [r, g, b, a], four numbers from 0 to 1; item " + std::to_string(i) +
                         " is not");
      rgba[i] = static_cast<float>(number.AsNumber());
    }
    const auto index = static_cast<std::size_t>(*group);
    scheme.colors_[index] = {rgba[0], rgba[1], rgba[2], rgba[3]};
    given[index] = true;
  }
  for (int i = 0; i < kColorGroupTypeCount; ++i)
    if (!given[static_cast<std::size_t>(i)])
      throw ThemeError(where + "missing " + Quoted(ColorGroupTypeName(static_cast<ColorGroupType>(i))) +
                       " (a theme gives every group a colour)");
  return scheme;
}

platform::Color ColorScheme::ColorOf(ColorGroupType group) const {
  const auto index = static_cast<std::int32_t>(group);
  // Group numbers are stored in scene files and may lie outside the enumeration; Apply turns this
  // exception into a log line.
  if (index < 0 || index >= kColorGroupTypeCount)
    throw std::out_of_range("no colour group number " + std::to_string(index));
  return colors_[static_cast<std::size_t>(index)];
}

int ColorScheme::Apply(platform::Object& root) const {
  int coloured = 0;
  // Iterates over a copy, so the loop holds even if colouring changes the object's component list.
  // The child and root loops below do the same.
  for (const auto& component : std::vector(root.Components()))
    if (auto* group = dynamic_cast<ColorGroup*>(component.get())) {
      try {
        group->UpdateColor(ColorOf(group->GroupType()));
        ++coloured;
      } catch (const std::exception& error) {
        platform::log::Error("The colour scheme cannot colour " + root.Path() + ": " + error.what());
      }
    }
  for (const auto& child : std::vector(root.Children())) coloured += Apply(*child);
  return coloured;
}

int ColorScheme::Apply(platform::Scene& scene) const {
  int coloured = 0;
  for (const auto& root : std::vector(scene.Roots())) coloured += Apply(*root);
  return coloured;
}

void InstallColorScheme(platform::SceneManager& scenes, const ColorScheme& scheme) {
  // The listener holds its own copy of the scheme, so the caller's may go out of scope.
  scenes.SceneActivated.AddListener([scheme](platform::Scene& scene) { scheme.Apply(scene); });
}
