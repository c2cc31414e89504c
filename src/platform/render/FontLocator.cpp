#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

#include "platform/base/DynamicLibrary.h"
#include "platform/base/Log.h"

namespace platform::render {
namespace {

// Fontconfig is opened only when the usual file is missing, so that a start with Debian's
// font does not map it and bind its symbols.
struct Fontconfig {
  bool loaded = false;
  FcConfig* (*init_load_config_and_fonts)() = nullptr;
  FcPattern* (*name_parse)(const FcChar8*) = nullptr;
  FcBool (*config_substitute)(FcConfig*, FcPattern*, FcMatchKind) = nullptr;
  void (*default_substitute)(FcPattern*) = nullptr;
  FcPattern* (*font_match)(FcConfig*, FcPattern*, FcResult*) = nullptr;
  FcResult (*pattern_get_string)(const FcPattern*, const char*, int, FcChar8**) = nullptr;
  void (*pattern_destroy)(FcPattern*) = nullptr;
  void (*config_destroy)(FcConfig*) = nullptr;

  static const Fontconfig& Load() {
    static const Fontconfig fontconfig = Open();
    return fontconfig;
  }

 private:
  static Fontconfig Open() {
    Fontconfig fc;
    DynamicLibrary library("libfontconfig.so.1");
    library.Bind("FcInitLoadConfigAndFonts", fc.init_load_config_and_fonts);
    library.Bind("FcNameParse", fc.name_parse);
    library.Bind("FcConfigSubstitute", fc.config_substitute);
    library.Bind("FcDefaultSubstitute", fc.default_substitute);
    library.Bind("FcFontMatch", fc.font_match);
    library.Bind("FcPatternGetString", fc.pattern_get_string);
    library.Bind("FcPatternDestroy", fc.pattern_destroy);
    library.Bind("FcConfigDestroy", fc.config_destroy);
    fc.loaded = library.Loaded();
    if (!fc.loaded) log::Error("fonts cannot be looked up: " + library.Error());
    return fc;
  }
};

}  // namespace

std::filesystem::path FontLocator::Find(const std::string& family) {
  std::error_code error;
  if (family == kFamily && std::filesystem::is_regular_file(kUsualFile, error)) return kUsualFile;
  return Match(family);
}

std::filesystem::path FontLocator::Match(const std::string& family) {
  const Fontconfig& fc = Fontconfig::Load();
  if (!fc.loaded) return {};
  FcConfig* config = fc.init_load_config_and_fonts();
  if (!config) return {};
  std::filesystem::path found;
  FcPattern* pattern = fc.name_parse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern) {
    fc.config_substitute(config, pattern, FcMatchPattern);
    fc.default_substitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = fc.font_match(config, pattern, &result)) {
      FcChar8* file = nullptr;
      if (fc.pattern_get_string(match, FC_FILE, 0, &file) == FcResultMatch && file)
        found = reinterpret_cast<const char*>(file);
      fc.pattern_destroy(match);
    }
    fc.pattern_destroy(pattern);
  }
  fc.config_destroy(config);
  return found;
}

}  // namespace platform::render
