// A real window's shape: placed on its display and shrunk to fit it, and turned at run
// time. Runs under Xvfb with a 1280x800 screen (tests/ui/extra.cmake); skipped where there
// is no display server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "UiFixture.h"
#include "platform/render/Display.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PortraitRect.h"

using namespace platform;

namespace {

DisplayOptions Window(int width, int height) {
  DisplayOptions options;
  options.vsync = false;
  options.width = width;
  options.height = height;
  return options;
}

// The one window the display opened.
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

class WindowShapeTest : public testsupport::UiTest {
 protected:
  void SetUp() override {
    if (!Display::HasDisplayServer()) GTEST_SKIP() << "no DISPLAY or WAYLAND_DISPLAY";
  }
};

// One window for both halves: a display opened again at once, on a busy machine, sometimes
// finds no window system.
TEST_F(WindowShapeTest, Window_TallerThanTheDisplay_IsShrunkAndPlacedOnIt_AndTurnedLaysOutAndDrawsAtOnce) {
  Object& canvas = MakeCanvas("Canvas");
  Object& panel = testsupport::MakeChild("Panel", canvas, 0, 0, 600, 400);
  panel.AddComponent<Image>();
  RectPatch portrait;
  portrait.size = Vec2{900, 500};
  panel.AddComponent<PortraitRect>().SetPortrait(portrait);

  Display display(Engine(), Window(720, 1280));
  ASSERT_FALSE(display.IsHeadless()) << "the window did not open";
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable), 0) << SDL_GetError();
  ASSERT_LT(usable.h, 1280) << "the test wants a display shorter than the window";
  int x = 0, y = 0, w = 0, h = 0, top = 0;
  SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr);
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_LE(h + top, usable.h);
  EXPECT_NEAR(static_cast<double>(w) / h, 720.0 / 1280.0, 0.01) << w << "x" << h;
  EXPECT_GE(y - top, usable.y) << "the title bar or the header lies above the screen";
  EXPECT_GE(x, usable.x);
  EXPECT_LE(x + w, usable.x + usable.w);
  EXPECT_LE(y + h, usable.y + usable.h);

  // Turned to landscape: the size event's frame lays out and draws the new shape.
  Engine().RunFrames(2);
  ASSERT_TRUE(Screen::IsPortrait());
  EXPECT_EQ(Layout::ScreenRect(panel).width, 900);
  const auto drawn = display.FramesDrawn();
  display.Resize(700, 450);
  // The window system answers in its own time (up to 10 s on a loaded machine); the first
  // frame after its answer counts.
  for (int i = 0; i < 2000 && Screen::Width() != 700; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Engine().RunFrame();
  }
  ASSERT_EQ(Screen::Width(), 700);
  ASSERT_EQ(Screen::Height(), 450);
  EXPECT_FALSE(Screen::IsPortrait());
  EXPECT_EQ(Layout::ScreenRect(panel).width, 600) << "not laid out for landscape";
  EXPECT_GT(display.FramesDrawn(), drawn) << "the new shape was not drawn";
  EXPECT_EQ(display.ReadFrame().size(), 700u * 450u * 4u);
}

}  // namespace
