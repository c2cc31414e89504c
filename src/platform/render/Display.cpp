#include "platform/render/Display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <thread>

#include "platform/base/Log.h"
#include "platform/core/TreeChanges.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SdlTextInput.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/TextInput.h"

namespace platform {
namespace {

// The keys that move the focus, press and scroll (see KeyboardFocus); none for the others.
std::optional<Key> KeyOf(const SDL_Keysym& pressed) {
  switch (pressed.sym) {
    case SDLK_TAB: return (pressed.mod & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_v: return (pressed.mod & KMOD_CTRL) ? std::optional(Key::Paste) : std::nullopt;
    case SDLK_INSERT: return (pressed.mod & KMOD_SHIFT) ? std::optional(Key::Paste) : std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace


struct Display::Impl {
  Impl(Engine& e, DisplayOptions o)
      : engine(e),
        options(std::move(o)),
        events(e),
        textInput([this] { return window; }, [this] { return ui ? &ui->Labels() : nullptr; }) {}

  Engine& engine;
  DisplayOptions options;
  EventSystem events;
  bool videoReady = false;
  bool headless = true;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* target = nullptr;  // the headless frame
  void* targetPixels = nullptr;   // its pixels, ours to free
  // A window's frame: its back buffer is undefined after a present, so frames are drawn
  // here, kept, and copied to the window. Null when it cannot be made (then every frame
  // is drawn whole).
  SDL_Texture* frame = nullptr;
  int frameWidth = 0;
  int frameHeight = 0;
  std::unique_ptr<render::UiRenderer> ui;
  HookId renderHook = 0;
  int width = 0;
  int height = 0;
  double lastRenderMs = 0;
  std::uint64_t framesDrawn = 0;
  std::int64_t lastPixels = 0;
  std::size_t lastRects = 0;
  std::uint64_t lastSignature = 0;
  // The change counts the last frame was drawn at: while neither moves, a frame is
  // unchanged without looking at any graphic.
  std::uint64_t lastTree = 0;
  std::uint64_t lastRepaint = 0;
  bool dirty = true;
  bool fingerDown = false;
  SDL_FingerID finger = 0;
  render::SdlTextInput textInput;

  bool OpenWindow(std::string& problem);
  void OpenHeadless();
  void MakeHeadlessTarget();
  void FreeHeadlessTarget();
  // Where a window of the asked size goes: inside the usable part of its display, smaller
  // when the display has less room.
  void PlaceWindow();
  // Where a window of the asked size fits on display `index`, given its title bar's and
  // other borders' sizes.
  SDL_Rect FitOnDisplay(int index, int top, int sides) const;
  void CloseTarget();
  void UpdateSize();
  void Poll();
  Vec2 FromWindow(float x, float y) const;
  // Draws on the kept frame (whole, or what changed); false when nothing needed drawing.
  bool Draw(const std::vector<PlacedGraphic>& graphics, bool whole);
  // Whether the target holds the last frame's pixels, so that a part may be drawn again.
  bool KeepsPixels();
  void Present();
  std::uint64_t Signature(const std::vector<PlacedGraphic>& graphics) const;
};

// A digest of everything that decides how the frame looks, taken only when something was
// marked as changed, so that a change that comes back to the same picture draws nothing.
std::uint64_t Display::Impl::Signature(const std::vector<PlacedGraphic>& graphics) const {
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  auto mixValue = [&mix](const auto& value) { mix(&value, sizeof(value)); };
  mixValue(width);
  mixValue(height);
  for (const PlacedGraphic& placed : graphics) {
    mixValue(placed.graphic);
    mixValue(placed.rect);
    mixValue(placed.clipped);
    if (placed.clipped) mixValue(placed.clip);
    mixValue(placed.graphic->DrawColor());
    mixValue(placed.graphic->ContentSignature());
  }
  return hash;
}

bool Display::Impl::OpenWindow(std::string& problem) {
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  // Compositions longer than SDL's event buffer come whole.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // Touch and mouse are one pointer here; SDL must not send each as the other too.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    problem = SDL_GetError();
    return false;
  }
  videoReady = true;
  // With no display server SDL settles on a driver that shows nothing; that is no window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    problem = "no display server was found";
    return false;
  }
  // Made where it fits, as a window moved after it shows may be placed from its old size.
  const SDL_Rect place = FitOnDisplay(0, 0, 0);
  window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    problem = SDL_GetError();
    return false;
  }
  PlaceWindow();
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    problem = SDL_GetError();
    return false;
  }
  headless = false;
  return true;
}

SDL_Rect Display::Impl::FitOnDisplay(int index, int top, int sides) const {
  SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(index)),
                 static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(index)), options.width, options.height};
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(index, &usable) != 0 || usable.w < 1 || usable.h < 1) return place;
  const int roomW = std::max(1, usable.w - 2 * sides);
  const int roomH = std::max(1, usable.h - top - sides);
  if (place.w > roomW || place.h > roomH) {
    // Smaller, with the shape asked for: a portrait window stays portrait.
    const double fit = std::min(static_cast<double>(roomW) / place.w, static_cast<double>(roomH) / place.h);
    place.w = std::max(1, static_cast<int>(place.w * fit));
    place.h = std::max(1, static_cast<int>(place.h * fit));
  }
  // Centred on the usable part of the display, title bar included, so that no edge (and
  // above all not the top, where the header is) lies out of reach.
  place.x = usable.x + sides + (roomW - place.w) / 2;
  place.y = usable.y + top + (roomH - place.h) / 2;
  return place;
}

void Display::Impl::PlaceWindow() {
  int index = SDL_GetWindowDisplayIndex(window);
  if (index < 0) index = 0;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const SDL_Rect place = FitOnDisplay(index, top, std::max({left, right, bottom}));
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowPosition(window, &x, &y);
  if (w != place.w || h != place.h) SDL_SetWindowSize(window, place.w, place.h);
  if (x != place.x || y != place.y) SDL_SetWindowPosition(window, place.x, place.y);
}

void Display::Impl::OpenHeadless() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("the headless display cannot start: ") + SDL_GetError());
  videoReady = true;
  MakeHeadlessTarget();
  headless = true;
}

void Display::Impl::MakeHeadlessTarget() {
  // Zeroed by calloc, which a fresh mapping already is, rather than by a pass over every
  // pixel before the first frame paints them all anyway.
  if (options.width <= std::numeric_limits<int>::max() / 4)
    targetPixels = SDL_calloc(static_cast<std::size_t>(options.height), static_cast<std::size_t>(options.width) * 4);
  if (targetPixels)
    target = SDL_CreateRGBSurfaceWithFormatFrom(targetPixels, options.width, options.height, 32, options.width * 4,
                                                SDL_PIXELFORMAT_RGBA32);
  else
    SDL_OutOfMemory();
  renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!renderer) throw std::runtime_error(std::string("the headless display cannot draw: ") + SDL_GetError());
}

void Display::Impl::FreeHeadlessTarget() {
  ui.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (target) SDL_FreeSurface(target);
  SDL_free(targetPixels);
  renderer = nullptr;
  target = nullptr;
  targetPixels = nullptr;
}

void Display::Impl::CloseTarget() {
  ui.reset();
  if (frame) SDL_DestroyTexture(frame);
  frame = nullptr;
  FreeHeadlessTarget();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoReady = false;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

void Display::Impl::UpdateSize() {
  // A window's own size, in pixels: the renderer's output size may still be the old one
  // when the size event comes (X applies a resize later, and sends no second event), and a
  // frame drawn at the old size would be stretched to the new one until the next resize.
  if (window) {
    SDL_GetWindowSizeInPixels(window, &width, &height);
    if (width < 1 || height < 1) SDL_GetRendererOutputSize(renderer, &width, &height);
  }
  if ((!window && SDL_GetRendererOutputSize(renderer, &width, &height) != 0) || width < 1 || height < 1) {
    width = options.width;
    height = options.height;
  }
  Screen::SetSize(width, height);
  // Laid out for the new size before anything of this frame looks at where things are.
  ScreenLayout::Follow();
}

Vec2 Display::Impl::FromWindow(float x, float y) const {
  // Window coordinates may be points while the renderer draws pixels (high-DPI screens).
  int windowW = width;
  int windowH = height;
  if (window) SDL_GetWindowSize(window, &windowW, &windowH);
  float sx = windowW > 0 ? static_cast<float>(width) / static_cast<float>(windowW) : 1;
  float sy = windowH > 0 ? static_cast<float>(height) / static_cast<float>(windowH) : 1;
  return Screen::PixelToCanvas({x * sx, y * sy});
}

void Display::Impl::Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: engine.Quit(); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
          dirty = true;
        if (event.window.event == SDL_WINDOWEVENT_LEAVE && !fingerDown) events.QueueLeave();
        break;
      case SDL_RENDER_TARGETS_RESET:
        // Some backends lose what target textures held: the kept frame is drawn whole again.
        dirty = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
          events.QueuePress(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
          events.QueueRelease(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
          events.QueueMove(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
      case SDL_MOUSEWHEEL: {
        // SDL counts a wheel turned away from the user as positive; the UI the other way.
        float notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        events.QueueScroll(FromWindow(static_cast<float>(x), static_cast<float>(y)), -notches);
        break;
      }
      case SDL_FINGERDOWN:
        // The first finger down is the pointer until it lifts; others are ignored.
        if (!fingerDown) {
          fingerDown = true;
          finger = event.tfinger.fingerId;
          events.QueuePress(Screen::PixelToCanvas({event.tfinger.x * static_cast<float>(width),
                                                   event.tfinger.y * static_cast<float>(height)}));
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown && event.tfinger.fingerId == finger)
          events.QueueMove(Screen::PixelToCanvas({event.tfinger.x * static_cast<float>(width),
                                                  event.tfinger.y * static_cast<float>(height)}));
        break;
      case SDL_FINGERUP:
        if (fingerDown && event.tfinger.fingerId == finger) {
          fingerDown = false;
          events.QueueRelease(Screen::PixelToCanvas({event.tfinger.x * static_cast<float>(width),
                                                     event.tfinger.y * static_cast<float>(height)}));
          events.QueueLeave();
        }
        break;
      case SDL_TEXTINPUT: events.QueueText(event.text.text); break;
      case SDL_TEXTEDITING: events.QueueComposition(event.edit.text, event.edit.start); break;
      case SDL_TEXTEDITING_EXT:
        events.QueueComposition(event.editExt.text ? event.editExt.text : "", event.editExt.start);
        SDL_free(event.editExt.text);
        break;
      case SDL_KEYDOWN:
        // Escape, or a phone's back key, once per press (held keys repeat).
        if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && !event.key.repeat)
          events.QueueBack();
        else if (auto key = KeyOf(event.key.keysym)) events.QueueKey(*key);
        break;
      default: break;
    }
  }
}

bool Display::Impl::KeepsPixels() {
  if (headless) return true;
  SDL_RendererInfo info{};
  if (frame && frameWidth == width && frameHeight == height) return true;
  if (frame) SDL_DestroyTexture(frame);
  frame = nullptr;
  // Same format as the pictures, so that the software renderer blends and scales them
  // into it exactly as into the headless frame.
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0)
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (frame && SDL_SetRenderTarget(renderer, frame) != 0) {
    SDL_DestroyTexture(frame);
    frame = nullptr;
  }
  if (!frame) {
    SDL_SetRenderTarget(renderer, nullptr);
    return false;
  }
  SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  frameWidth = width;
  frameHeight = height;
  return false;  // a new frame holds nothing yet
}

bool Display::Impl::Draw(const std::vector<PlacedGraphic>& graphics, bool whole) {
  auto start = std::chrono::steady_clock::now();
  if (!KeepsPixels()) whole = true;
  const std::int64_t pixels = ui->Draw(graphics, width, height,
                                       whole ? render::UiRenderer::Redraw::Everything : render::UiRenderer::Redraw::Changes);
  if (pixels == 0) return false;
  ++framesDrawn;
  lastPixels = pixels;
  lastRects = ui->LastRectCount();
  lastRenderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return true;
}

void Display::Impl::Present() {
  if (!frame) {
    SDL_RenderPresent(renderer);
    return;
  }
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderCopy(renderer, frame, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_SetRenderTarget(renderer, frame);
}

Display::Display(Engine& engine, DisplayOptions options) : impl_(std::make_unique<Impl>(engine, std::move(options))) {
  Impl& d = *impl_;
  if (d.options.width < 1 || d.options.height < 1) {
    d.options.width = Screen::kDefaultWidth;
    d.options.height = Screen::kDefaultHeight;
  }
  if (!d.options.headless) {
    std::string problem;
    if (!d.OpenWindow(problem)) {
      log::Warning("could not open a window (" + problem + "); running headless");
      d.CloseTarget();
      d.OpenHeadless();
    }
  } else {
    d.OpenHeadless();
  }
  d.UpdateSize();
  d.ui = std::make_unique<render::UiRenderer>(d.renderer, d.options.fontFile, d.headless ? d.target : nullptr);
  d.events.SetInputSource([&d] { d.Poll(); });
  // SDL starts its text entry with the video; it runs only while a field edits.
  SDL_StopTextInput();
  TextInput::Of(engine).SetBackend(&d.textInput);
  // Each frame draws whatever changed in it, so drawing never asks for the next one.
  d.renderHook = engine.AddHook(FramePhase::Render, [this] { Render(); }, [] { return Clock::kNothingDue; });
  if (!d.headless) {
    // A window's idle loop waits for its events; a worker's result wakes it with one of ours
    // (SDL_PushEvent may be called from any thread; the input poll drops it).
    Uint32 wakeType = SDL_RegisterEvents(1);
    if (wakeType == static_cast<Uint32>(-1)) wakeType = SDL_USEREVENT;
    engine.GetClock().SetIdleWait([this](double seconds) { WaitForEvents(seconds); },
                                  [wakeType] {
                                    SDL_Event wake{};
                                    wake.type = wakeType;
                                    SDL_PushEvent(&wake);
                                  });
  }
}

Display::~Display() {
  // Before the window goes: no worker may push into it or wait on it from here on.
  if (!impl_->headless) impl_->engine.GetClock().SetIdleWait({}, {});
  impl_->engine.RemoveHook(impl_->renderHook);
  impl_->events.SetInputSource(nullptr);
  TextInput::Of(impl_->engine).SetBackend(nullptr);
  impl_->CloseTarget();
}

bool Display::HasDisplayServer() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool Display::IsHeadless() const noexcept { return impl_->headless; }
EventSystem& Display::Events() noexcept { return impl_->events; }
int Display::Width() const noexcept { return impl_->width; }
int Display::Height() const noexcept { return impl_->height; }
double Display::LastRenderMilliseconds() const noexcept { return impl_->lastRenderMs; }
std::uint64_t Display::FramesDrawn() const noexcept { return impl_->framesDrawn; }
std::uint64_t Display::TextRenderCount() const noexcept { return impl_->ui->Labels().RenderCount(); }
std::int64_t Display::LastPixelsDrawn() const noexcept { return impl_->lastPixels; }
std::size_t Display::LastRectsDrawn() const noexcept { return impl_->lastRects; }
void Display::InvalidateFrame() noexcept { impl_->dirty = true; }
int Display::LabelPixelSize(const Text& label) const { return impl_->ui->Labels().DrawnPixelSize(label); }

void Display::Resize(int width, int height) {
  Impl& d = *impl_;
  width = std::max(1, width);
  height = std::max(1, height);
  d.options.width = width;
  d.options.height = height;
  if (!d.headless) {
    // Kept on its display; the window's size event follows and lays out, as when the user
    // resizes it.
    d.PlaceWindow();
    return;
  }
  d.FreeHeadlessTarget();
  d.MakeHeadlessTarget();
  d.ui = std::make_unique<render::UiRenderer>(d.renderer, d.options.fontFile, d.target);
  d.dirty = true;
  d.UpdateSize();
}

void Display::Render() {
  Impl& d = *impl_;
  Screen::SetSize(d.width, d.height);
  ScreenLayout::Follow();
  const std::uint64_t tree = TreeChanges::Version();
  const std::uint64_t repaint = Graphic::RepaintVersion();
  if (!d.dirty && tree == d.lastTree && repaint == d.lastRepaint) return;
  d.lastTree = tree;
  d.lastRepaint = repaint;
  const std::vector<PlacedGraphic>& graphics = DrawOrder::Current();
  std::uint64_t signature = d.Signature(graphics);
  if (!d.dirty && signature == d.lastSignature) return;
  const bool whole = d.dirty;
  d.dirty = false;
  d.lastSignature = signature;
  if (d.Draw(graphics, whole)) d.Present();
}

void Display::Screenshot(const std::filesystem::path& file) {
  Impl& d = *impl_;
  Screen::SetSize(d.width, d.height);
  ScreenLayout::Follow();
  const std::vector<PlacedGraphic>& graphics = DrawOrder::Current();
  d.lastTree = TreeChanges::Version();
  d.lastRepaint = Graphic::RepaintVersion();
  d.lastSignature = d.Signature(graphics);
  d.dirty = false;
  d.Draw(graphics, true);
  // A screenshot shows the pictures its frame asked for, not their placeholders. Asked by
  // the drawing, not by the decodings running: one asked for by an earlier frame may have
  // arrived just after this one drew. Decoding a larger picture may ask for no more than
  // one further size each time.
  PictureCache& pictures = PictureCache::Global();
  for (int round = 0; round < 4 && d.ui->AwaitsPictures(); ++round) {
    pictures.WaitForDecodes();
    d.Draw(graphics, true);
  }
  try {
    const std::vector<std::uint8_t> pixels = ReadFrame();
    render::WriteOpaquePng(file, pixels.data(), d.width, d.height);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("screenshot " + file.string() + " could not be written: " + error.what());
  }
  d.Present();
}

std::vector<std::uint8_t> Display::ReadFrame() {
  Impl& d = *impl_;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height) * 4);
  if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), d.width * 4) != 0)
    throw std::runtime_error(std::string("the frame cannot be read: ") + SDL_GetError());
  // The frame is opaque, whatever alpha the target kept.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

void Display::WaitForEvents(double seconds) {
  if (seconds <= 0) return;
  if (impl_->headless) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return;
  }
  // Rounded up: waking a little early would cost a frame that finds its timer not yet due.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
}

}  // namespace platform
