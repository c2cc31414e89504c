#include "app/App.h"

#include <csignal>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "app/RegisterComponents.h"
#include "automation/ScriptCommands.h"
#include "automation/ScriptDriver.h"
#include "content/CatalogueSource.h"
#include "platform/adsdk/MediationSdk.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/render/Display.h"
#include "platform/scene/SceneValidator.h"
#include "platform/services/AppPaths.h"
#include "ui/BackKey.h"
#include "ui/ColorScheme.h"
#include "platform/services/File.h"
#include "platform/services/Gallery.h"
#include "platform/services/Localization.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/PictureCache.h"
#include "skins/SkinLoadWindow.h"

namespace {

// The language asked for (or the system's) becomes one the string tables have: itself, or
// the same language in another region ("pt" is pt-BR); anything else is English, with a
// warning that names the languages there are when the user asked for it.
void SettleLanguage(const std::string& asked) {
  const auto languages = platform::Localization::Languages("translations");
  if (languages.empty()) return;
  const std::string current = platform::Localization::CurrentLanguage();
  const std::string closest = platform::Localization::Closest(current, languages);
  if (closest == current) return;
  if (!closest.empty()) {
    platform::Localization::SelectLanguage(closest);
    return;
  }
  std::string names;
  for (const std::string& language : languages) names += (names.empty() ? "" : ", ") + language;
  const std::string line = "There are no texts in the language \"" + current + "\"; English is used (the languages: " +
                           names + ")";
  if (asked.empty())
    platform::log::Info(line);
  else
    platform::log::Warning(line);
  platform::Localization::SelectLanguage(platform::Localization::kFallbackLanguage);
}

}  // namespace

int RunApp(const AppOptions& options, std::ostream& out, std::ostream& errors) {
  // A write past the file-size limit must fail as a full disk does (and be told to the
  // user), not kill the app.
  std::signal(SIGXFSZ, SIG_IGN);
  platform::log::SetConsoleLevel(options.verbose ? platform::log::Level::Info : platform::log::Level::Warning);
  // A script that does not parse stops before anything runs.
  ScriptDriver driver;
  AddScriptCommands(driver);
  if (options.script && !driver.Load(*options.script, errors)) return ScriptDriver::kBadScript;

  platform::AppSettings settings;
  settings.assets = options.assets;
  settings.data = options.data;
  settings.pictures = options.pictures;
  settings.opener = options.opener;
  settings.language = options.language;
  try {
    platform::AppPaths::Configure(settings);
  } catch (const std::exception& error) {
    errors << "modshelf: cannot prepare the data folder: " << error.what() << "\n";
    return 1;
  }
  platform::log::OpenFile(platform::AppPaths::PersistentDataPath() / "modshelf.log");
  SettleLanguage(options.language);
  // A run killed during an atomic write leaves its temporary; nothing else would remove it.
  platform::File::RemoveStaleTemporaries(platform::AppPaths::PersistentDataPath(), true);
  platform::Gallery::RemoveStaleTemporaries(SkinLoadWindow::kAlbum);
  RegisterComponents();

  // Outlives the engine, whose forgotten tasks may still be fetching for it.
  std::unique_ptr<CatalogueSource> catalogue;
  if (options.catalogue) {
    const std::string& url = *options.catalogue;
    if (!url.starts_with("https://") && !url.starts_with("http://") && !url.starts_with("file://")) {
      errors << "modshelf: --catalogue \"" << url << "\" is not an https, http or file URL\n";
      return 1;
    }
    catalogue = std::make_unique<CatalogueSource>(options.assets, url, platform::AppPaths::DefaultCachePath());
    catalogue->ShowCached();
  }

  // A theme asked for must exist; an assets folder without the default one runs uncoloured.
  std::optional<ColorScheme> scheme;
  const auto defaultTheme = ColorScheme::ThemeFileName(options.assets, ColorScheme::kDefaultTheme);
  try {
    if (options.theme || std::filesystem::exists(defaultTheme))
      scheme = ColorScheme::Load(options.assets, options.theme.value_or(ColorScheme::kDefaultTheme));
    else
      platform::log::Warning("No colour scheme: " + defaultTheme.string() + " does not exist");
  } catch (const ThemeError& error) {
    errors << "modshelf: " << error.what() << "\n";
    return 1;
  }

  bool headless = options.headless;
  if (!headless && !platform::Display::HasDisplayServer()) {
    errors << "modshelf: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n";
    headless = true;
  }

  // Headless scripts run on the manual clock: fixed frames, as fast as the machine goes.
  platform::Engine::Options engineOptions;
  engineOptions.assets = options.assets;
  // A window's display makes the real clock wait on its events between frames.
  if (!(headless && options.script)) engineOptions.clock = std::make_unique<platform::RealClock>();
  platform::Engine engine(std::move(engineOptions));
  if (scheme) InstallColorScheme(engine.Scenes(), *scheme);
  if (options.pictureMemoryMiB) platform::PictureCache::Global().SetRecentBudget(*options.pictureMemoryMiB << 20);

  platform::DisplayOptions displayOptions;
  displayOptions.headless = headless;
  displayOptions.width = options.windowSize.width;
  displayOptions.height = options.windowSize.height;
  std::unique_ptr<platform::Display> display;
  try {
    display = std::make_unique<platform::Display>(engine, displayOptions);
  } catch (const std::exception& error) {
    errors << "modshelf: " << error.what() << "\n";
    return 1;
  }
  InstallBackKey(display->Events());
  platform::InstallKeyboardFocus(display->Events());

  // The simulated ad network: its settings and seed, and headless adverts close themselves.
  auto& sdk = platform::adsdk::MediationSdk::Current();
  if (options.ads) {
    try {
      sdk.LoadSettingsFile(*options.ads);
    } catch (const platform::adsdk::SettingsError& error) {
      errors << "modshelf: " << error.what() << "\n";
      return 1;
    }
  }
  if (options.seed) sdk.SetSeed(static_cast<std::uint32_t>(*options.seed));
  sdk.SetAutoClose(display->IsHeadless());

  platform::log::Info("modshelf " + std::string(display->IsHeadless() ? "headless" : "in a window") + ", assets " +
                      options.assets.string());
  try {
    engine.OpenStartupScene("Startup");
  } catch (const std::exception& error) {
    errors << "modshelf: cannot open the start-up scene: " << error.what() << "\n";
    return 1;
  }
  if (catalogue) catalogue->RefreshSoon();

  if (!options.script) {
    engine.Run();
    return 0;
  }
  ScriptContext context{engine,
                        *display,
                        platform::AppPaths::PersistentDataPath(),
                        platform::AppPaths::PicturesPath(),
                        options.screenshots.value_or(std::filesystem::path()),
                        out};
  int status = driver.Run(context, errors);
  out << std::flush;
  return status;
}

int RunValidate(const std::filesystem::path& assets, std::ostream& out, std::ostream& errors) {
  RegisterComponents();
  std::vector<std::string> problems;
  try {
    problems = platform::ValidateScenes(assets);
  } catch (const std::exception& error) {
    errors << "modshelf validate: " << error.what() << "\n";
    return 1;
  }
  for (const auto& problem : problems) errors << problem << "\n";
  if (!problems.empty()) return 1;
  out << "modshelf validate: every scene under " << assets.string() << " is valid\n";
  return 0;
}
