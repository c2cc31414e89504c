// The window backend's side of the back key: SDL's Escape (and a phone's back key) reach
// the event system's back handler once per press. SDL events are pushed straight into the
// queue the headless display polls.
#include <SDL.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/render/Display.h"

namespace {

void PushKey(SDL_Keycode key, bool repeat) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.repeat = repeat ? 1 : 0;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

}  // namespace

class EscapeKeyTest : public testsupport::UiTest {};

TEST_F(EscapeKeyTest, EscapeOrBack_ReachesTheBackHandler_OncePerPress) {
  platform::DisplayOptions options;
  options.headless = true;
  options.vsync = false;
  platform::Display display(Engine(), options);
  int backs = 0;
  display.Events().SetBackHandler([&backs] { ++backs; });
  PushKey(SDLK_ESCAPE, false);
  PushKey(SDLK_ESCAPE, true);  // the key held: repeats do not count
  PushKey(SDLK_AC_BACK, false);
  PushKey(SDLK_a, false);
  Engine().RunFrame();
  EXPECT_EQ(backs, 2);
}
