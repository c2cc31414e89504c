// modshelf: the catalogue app. `modshelf [options]` runs it, `modshelf validate` checks
// its scenes and catalogue.
#include <CLI/CLI.hpp>
#include <malloc.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "BuildSettings.h"
#include "app/App.h"
#include "app/AssetsLocation.h"
#include "app/CatalogueValidator.h"
#include "platform/services/TerminationSignals.h"

int main(int argc, char** argv) {
  // Before any thread starts, so that each inherits the blocked signals.
  platform::EndOnTerminationSignals();
  // Pictures are decoded and let go as the screens change. Blocks of a picture's size are
  // always mapped, so that a freed one goes back to the system at once; glibc's moving
  // threshold would serve them from the decoding threads' heaps, which only grow (a walk of
  // the catalogues settled at 40-50 MB with this, and crept from 65 to 110 MB without).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  CLI::App cli{"modshelf: a catalogue of mods and skins", "modshelf"};
  cli.set_version_flag("--version", std::string("modshelf ") + buildsettings::kVersion);

  AppOptions options;
  // No --assets: the folder is found from the executable's location (app/AssetsLocation.h).
  std::string assets, data, pictures, ads, script, screenshots, catalogue;
  std::uint64_t seed = 0;
  cli.add_option("--assets", assets,
                 "the assets folder (scenes, pictures, streaming assets; default ../share/modshelf beside the "
                 "executable's folder, else assets beside the build tree)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--data", data, "the persistent-data folder (default $XDG_DATA_HOME/modshelf)");
  cli.add_option("--pictures", pictures, "the pictures folder for saved skins (default the XDG pictures folder)");
  cli.add_option("--lang", options.language,
                 "the language: en, de, fr, es, pt-BR or ru (pt is pt-BR; default the system locale, else English)");
  std::string theme;
  CLI::Option* themeOption =
      cli.add_option("--theme", theme, "the colour scheme, a file of assets/themes: dark or light (default dark)");
  cli.add_option("--ads", ads, "the simulated ad network's settings (a JSON file)")->check(CLI::ExistingFile);
  CLI::Option* seedOption = cli.add_option("--seed", seed, "the random seed of the simulated ad network")
                                ->check(CLI::Range(std::uint64_t{0}, std::uint64_t{4294967295u}));
  cli.add_option("--catalogue", catalogue,
                 "a published catalogue folder to fetch, an https, http or file URL (default the bundled catalogue)");
  cli.add_option("--opener", options.opener, "the program that opens files and URLs (default xdg-open)");
  cli.add_flag("--headless", options.headless, "draw off screen, without a window");
  cli.add_flag("--verbose", options.verbose,
               "show every log line on the console (by default only warnings and errors; the log file keeps all)");
  std::string windowSize;
  cli.add_option("--window-size", windowSize, "the window's size in pixels, WIDTHxHEIGHT (default 1280x720; headless too)")
      ->check(CLI::Validator(
          [](std::string& text) {
            try {
              platform::ParseWindowSize(text);
              return std::string();
            } catch (const std::invalid_argument& error) {
              return std::string(error.what());
            }
          },
          "WIDTHxHEIGHT"));
  std::size_t pictureMemory = 0;
  CLI::Option* pictureMemoryOption =
      cli.add_option("--picture-memory", pictureMemory,
                     "MiB of decoded pictures kept beyond those on screen, for screens opened again (default 16)")
          ->check(CLI::Range(std::size_t{0}, std::size_t{4096}));
  cli.add_option("--script", script, "run this test script, then exit with its result")->check(CLI::ExistingFile);
  cli.add_option("--screenshots", screenshots, "where relative screenshot files of the script go");

  std::string validateAssets;
  CLI::App* validate = cli.add_subcommand("validate", "check every scene, prefab and catalogue record and print each problem");
  validate->add_option("--assets", validateAssets, "the assets folder")->check(CLI::ExistingDirectory);

  CLI11_PARSE(cli, argc, argv);

  auto located = [](std::string& folder) {
    if (!folder.empty()) return true;
    const AssetsSearch search = FindAssets(OwnExecutablePath());
    if (!search.found) {
      std::cerr << "modshelf: " << AssetsNotFoundMessage(search) << "\n";
      return false;
    }
    folder = search.found->string();
    return true;
  };
  if (*validate) return located(validateAssets) ? RunCatalogueValidate(validateAssets, std::cout, std::cerr) : 1;
  if (!located(assets)) return 1;

  // Absolute from the start: the opener is handed installed files' paths, which must not
  // depend on a working folder it does not share.
  options.assets = std::filesystem::absolute(assets);
  if (!data.empty()) options.data = std::filesystem::absolute(data);
  if (!pictures.empty()) options.pictures = std::filesystem::absolute(pictures);
  if (!ads.empty()) options.ads = ads;
  if (!catalogue.empty()) options.catalogue = catalogue;
  if (*seedOption) options.seed = seed;
  if (*themeOption) options.theme = theme;
  if (!windowSize.empty()) options.windowSize = platform::ParseWindowSize(windowSize);
  if (!script.empty()) options.script = script;
  if (!screenshots.empty()) options.screenshots = screenshots;
  if (*pictureMemoryOption) options.pictureMemoryMiB = pictureMemory;
  return RunApp(options, std::cout, std::cerr);
}
