#pragma once
// The app's start: options from the command line, then the engine, the display, the
// start-up scene and either the frame loop or a test script.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The window's size in pixels; headless, the size of the frames and screenshots drawn.
struct WindowSize {
  static constexpr int kMinSide = 64;
  static constexpr int kMaxSide = 8192;
  int width = 1280;
  int height = 720;
};

// Reads "WIDTHxHEIGHT" (e.g. "1920x1080"), each side a whole number from kMinSide to
// kMaxSide. Throws std::invalid_argument with a message that quotes the text otherwise.
WindowSize ParseWindowSize(std::string_view text);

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
  WindowSize windowSize;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshots;
};

class ScriptDriver;

// Runs the app until its window closes or its script ends; answers the exit status (0,
// 1 for a failed script or a start that failed, 2 for a script that does not parse).
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& errors);

// Checks every scene file under `assets`, printing each problem; answers 1 if there is any.
int RunValidate(const std::filesystem::path& assets, std::ostream& out, std::ostream& errors);

// The script driver with every command the app offers (other parts add theirs here).
void AddAppScriptCommands(ScriptDriver& driver);
