#pragma once
// Display: where the UI is drawn and where pointer input comes from. Either an SDL2 window
// (1280x720 by default, resizable, vsync) or the headless target (SDL's dummy video driver
// with the software renderer, drawing the same frames into memory). A window that cannot
// open falls back to headless with one logged line.
//
// It hooks into the engine: the input phase polls the window and hands pointer input to
// its event system; the render phase draws every frame. A window also becomes the real
// clock's idle wait: between frames with nothing due the loop sleeps until a window event,
// or until a worker's result wakes it. One display at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class Text;

struct DisplayOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  bool vsync = true;
  std::string title = "modshelf";
  // The font file for labels; empty means the one fontconfig finds.
  std::filesystem::path fontFile;
};

class Display {
 public:
  // Opens the target and registers with `engine`, which must outlive this object. Throws
  // std::runtime_error when not even the headless target can be made.
  Display(Engine& engine, DisplayOptions options = {});
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display();

  // Whether a DISPLAY or WAYLAND_DISPLAY is set, so that a window may open.
  static bool HasDisplayServer();

  bool IsHeadless() const noexcept;
  EventSystem& Events() noexcept;
  int Width() const noexcept;
  int Height() const noexcept;

  // Gives the target a new size in pixels (sides below 1 are taken as 1): a window asks
  // for it and stays on its display, the headless target is made again at that size. Every
  // loaded scene lays out again for it at once (ScreenLayout).
  void Resize(int width, int height);

  // What the render phase does: draws the current state, unless it looks exactly as the
  // last frame drawn (then nothing is drawn or presented). Where the target keeps its
  // pixels (headless, or a window drawing into a texture of its own) only what changed is
  // drawn again; the first frame, a new size and an exposed window draw everything.
  void Render();
  // Draws the current state now, whole, and writes it to `file` as PNG (folders must
  // exist). Throws std::runtime_error naming the file when it cannot be written.
  void Screenshot(const std::filesystem::path& file);
  // The next frame is drawn whole, changed or not.
  void InvalidateFrame() noexcept;
  // The frame as it is now, without drawing: Width() x Height() RGBA pixels, top row first,
  // opaque. Throws std::runtime_error when the target cannot be read.
  std::vector<std::uint8_t> ReadFrame();
  // Waits up to `seconds` for a window event (or a wake-up); the real clock's idle wait.
  void WaitForEvents(double seconds);

  // The size in pixels `label` was last drawn at (after shrinking to fit); 0 when it has
  // not been drawn.
  int LabelPixelSize(const Text& label) const;

  // Drawing statistics: milliseconds the last drawing took, frames drawn, label
  // renderings so far, and the pixels and rectangles the last drawing cleared and drew
  // (the whole frame counts as one).
  double LastRenderMilliseconds() const noexcept;
  std::uint64_t FramesDrawn() const noexcept;
  std::uint64_t TextRenderCount() const noexcept;
  std::int64_t LastPixelsDrawn() const noexcept;
  std::size_t LastRectsDrawn() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
