/*
 * Resolves a font family to a file path, trying one file check before the costly fontconfig load.
 * Each failure along the fontconfig route gives an empty path, not an exception of its own.
 */
#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <system_error>

namespace platform::render {
namespace {

struct ConfigDestroyer {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDestroyer {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroyer>;

}  // namespace

std::filesystem::path FontLocator::Find(const std::string& family) {
  std::error_code error;
  // With the error code passed in, a failed check reads as false and falls through to Match.
  if (family == kFamily && std::filesystem::is_regular_file(kUsualFile, error)) return kUsualFile;
  return Match(family);
}

std::filesystem::path FontLocator::Match(const std::string& family) {
  const std::unique_ptr<FcConfig, ConfigDestroyer> config(FcInitLoadConfigAndFonts());
  if (!config) return {};
  const Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  if (!pattern) return {};
  // Both substitutions must come before the match, which expects a completed pattern.
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  // The string belongs to `match`, so the returned path copies it before the pattern is destroyed.
  return reinterpret_cast<const char*>(file);
}

}  // namespace platform::render
