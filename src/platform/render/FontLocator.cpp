#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform::render {

std::filesystem::path FontLocator::Find(const std::string& family) {
  std::error_code error;
  if (family == kFamily && std::filesystem::is_regular_file(kUsualFile, error)) return kUsualFile;
  return Match(family);
}

std::filesystem::path FontLocator::Match(const std::string& family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::filesystem::path found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        found = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
}

}  // namespace platform::render
