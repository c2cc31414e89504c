// A theme file: any input is either a colour scheme, every colour from 0 to 1, or a
// ThemeError naming the file.
#include "FuzzSupport.h"
#include "ui/ColorGroupType.h"
#include "ui/ColorScheme.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto assets = fuzzsupport::Scratch() / "assets";
  const auto file = ColorScheme::ThemeFileName(assets, "fuzz");
  fuzzsupport::Write(file, fuzzsupport::Text(data, size));
  try {
    const ColorScheme scheme = ColorScheme::Load(assets, "fuzz");
    for (int i = 0; i < kColorGroupTypeCount; ++i) {
      const platform::Color c = scheme.ColorOf(static_cast<ColorGroupType>(i));
      for (float channel : {c.r, c.g, c.b, c.a})
        if (!(channel >= 0 && channel <= 1)) __builtin_trap();
    }
  } catch (const ThemeError& error) {
    if (std::string(error.what()).find(file.string()) == std::string::npos) __builtin_trap();
  }
  return 0;
}
