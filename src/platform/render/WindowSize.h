#pragma once
#include <string_view>

namespace platform {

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

}  // namespace platform
