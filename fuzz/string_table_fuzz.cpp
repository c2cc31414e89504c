// A string table: any file is either texts or a LocalizationError naming the file.
#include "FuzzSupport.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The initialiser runs on the first input only; its language must stay in step with the de.json
  // written below.
  static const bool configured = [] {
    platform::AppSettings settings;
    settings.assets = fuzzsupport::Scratch() / "assets";
    settings.data = fuzzsupport::Scratch() / "data";
    settings.language = "de";
    platform::AppPaths::Configure(settings);
    return true;
  }();
  (void)configured;
  const auto file = fuzzsupport::Scratch() / "assets/localization/fuzz/de.json";
  fuzzsupport::Write(file, fuzzsupport::Text(data, size));
  // Each input overwrites the same path, so texts cached from an earlier one must go before the
  // lookup.
  platform::Localization::ClearCache();
  try {
    // The text returned is ignored: what counts is how a failure is reported.
    platform::Localization::GetLocalizedString("fuzz", "ui.key");
  } catch (const platform::LocalizationError& error) {
    if (std::string(error.what()).find(file.string()) == std::string::npos) __builtin_trap();
  }
  return 0;
}
