#pragma once
// FontLocator: finds the UI font file, at its usual place or else through fontconfig.
#include <filesystem>
#include <string>

namespace platform::render {

class FontLocator {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";
  // Where Debian's fonts-dejavu-core puts the UI font. Starting fontconfig reads its whole
  // configuration, a good part of the start-up, so this file is taken when it is there.
  static constexpr const char* kUsualFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // The file for `family`: the usual file for the UI family when it exists, else
  // fontconfig's best match, or an empty path when fontconfig knows no font at all.
  static std::filesystem::path Find(const std::string& family = kFamily);
  // Fontconfig's best match for `family` (empty when it knows no font).
  static std::filesystem::path Match(const std::string& family);
};

}  // namespace platform::render
