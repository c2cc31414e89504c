#pragma once
// The app's start: options from the command line, then the engine, the display, the
// start-up scene and either the frame loop or a test script.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/render/WindowSize.h"

struct AppOptions {
  std::filesystem::path assets = "assets";
  std::optional<std::filesystem::path> data;
  std::optional<std::filesystem::path> pictures;
  std::string language;
  // The colour scheme <assets>/themes/<theme>.json; unset means "dark" where that file
  // exists, else none.
  std::optional<std::string> theme;
  std::optional<std::filesystem::path> ads;
  // A published catalogue folder (https, http or file URL); unset shows the bundled one.
  std::optional<std::string> catalogue;
  std::optional<std::uint64_t> seed;
  std::string opener;
  bool headless = false;
  // Every log line on the console, not only warnings and errors.
  bool verbose = false;
  platform::WindowSize windowSize;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshots;
  // The decoded pictures kept beyond those on screen, in MiB (unset: the cache's default).
  std::optional<std::size_t> pictureMemoryMiB;
};

// Runs the app until its window closes or its script ends; answers the exit status (0,
// 1 for a failed script or a start that failed, 2 for a script that does not parse).
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& errors);

// Checks every scene file under `assets`, printing each problem; answers 1 if there is any.
int RunValidate(const std::filesystem::path& assets, std::ostream& out, std::ostream& errors);
