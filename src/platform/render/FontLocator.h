#pragma once
// FontLocator: finds the UI font file through fontconfig.
#include <filesystem>
#include <string>

namespace platform::render {

class FontLocator {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";
  // The file of the best match for `family`, or an empty path when fontconfig knows no
  // font at all.
  static std::filesystem::path Find(const std::string& family = kFamily);
};

}  // namespace platform::render
