// Touch through the window backend: finger events pushed into SDL's own queue, which the
// headless display polls as a window's. The first finger down is the pointer until it
// lifts; other fingers, and the mouse events SDL makes up from touches, are ignored.
#include <SDL.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/render/Display.h"
#include "platform/ui/ScrollView.h"

using namespace platform;
using testsupport::MakeChild;

namespace {

DisplayOptions Headless() {
  DisplayOptions options;
  options.headless = true;
  options.vsync = false;
  return options;
}

class TouchTest : public testsupport::UiTest {
 protected:
  TouchTest() {
    Object& canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas, 100, 100, 300, 200, &clicksA_);
    MakeButton("B", canvas, 600, 100, 300, 200, &clicksB_);
    Object& scroll = MakeChild("Scroll", canvas, 1000, 100, 800, 800);
    scroll.AddComponent<Image>();
    Object& content = Object::Create("Content", UiScene(), &scroll);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSize({0, 4000});
    view_ = &scroll.AddComponent<ScrollView>();
    view_->SetContent(&content);
    Engine().RunFrame();
  }

  // A finger event at a canvas position, as SDL reports it: normalised to the window.
  static void Finger(Uint32 type, SDL_FingerID finger, Vec2 canvas) {
    const Vec2 pixel = Screen::CanvasToPixel(canvas);
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = pixel.x / static_cast<float>(Screen::Width());
    event.tfinger.y = pixel.y / static_cast<float>(Screen::Height());
    event.tfinger.pressure = 1;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  static void TouchMouse(Uint32 type, Vec2 canvas) {
    const Vec2 pixel = Screen::CanvasToPixel(canvas);
    SDL_Event event{};
    event.type = type;
    event.button.which = SDL_TOUCH_MOUSEID;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Sint32>(pixel.x);
    event.button.y = static_cast<Sint32>(pixel.y);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // A finger drawn from `from` by `dy` canvas units upwards over `frames` frames, lifted
  // after `still` more frames at rest.
  void Swipe(Vec2 from, float dy, int frames, int still) {
    Finger(SDL_FINGERDOWN, 7, from);
    Engine().RunFrame();
    for (int i = 1; i <= frames; ++i) {
      Finger(SDL_FINGERMOTION, 7, {from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(frames)});
      Engine().RunFrame();
    }
    for (int i = 0; i < still; ++i) {
      Finger(SDL_FINGERMOTION, 7, {from.x, from.y + dy});
      Engine().RunFrame();
    }
    Finger(SDL_FINGERUP, 7, {from.x, from.y + dy});
    Engine().RunFrame();
  }

  Display display_{Engine(), Headless()};
  int clicksA_ = 0;
  int clicksB_ = 0;
  ScrollView* view_ = nullptr;
};

TEST_F(TouchTest, ATapClicks_ASecondFingerAndTheMouseSdlMakesOfTouchesDoNot) {
  const Vec2 a{250, 200};
  const Vec2 b{750, 200};
  Finger(SDL_FINGERDOWN, 1, a);
  Finger(SDL_FINGERUP, 1, a);
  Engine().RunFrame();
  EXPECT_EQ(clicksA_, 1) << "a tap";

  // A second finger taps B while the first rests on A: only the first finger's lift counts.
  Finger(SDL_FINGERDOWN, 1, a);
  Engine().RunFrame();
  Finger(SDL_FINGERDOWN, 2, b);
  Finger(SDL_FINGERMOTION, 2, {b.x + 5, b.y});
  Finger(SDL_FINGERUP, 2, b);
  Engine().RunFrame();
  EXPECT_EQ(clicksB_, 0) << "the second finger clicked";
  EXPECT_EQ(clicksA_, 1) << "the second finger's lift released the first";
  Finger(SDL_FINGERUP, 1, a);
  Engine().RunFrame();
  EXPECT_EQ(clicksA_, 2);

  TouchMouse(SDL_MOUSEBUTTONDOWN, b);
  TouchMouse(SDL_MOUSEBUTTONUP, b);
  Engine().RunFrame();
  EXPECT_EQ(clicksB_, 0) << "a touch counted twice, as a finger and as the mouse";
}

TEST_F(TouchTest, ADragMovesTheListWithTheFinger_AndAFlingGoesOnAfterTheLift) {
  // Slowly, then held still: the list follows the finger and stops with it.
  Swipe({1400, 300}, 400, 20, 10);
  EXPECT_NEAR(view_->GetOffset(), 400, 1);
  EXPECT_EQ(clicksA_ + clicksB_, 0);
  Engine().RunFrames(30);
  EXPECT_NEAR(view_->GetOffset(), 400, 5) << "a drag that came to rest flung on";

  // Quickly, lifted at speed: the list goes on moving, then slows to a stop.
  const float before = view_->GetOffset();
  Swipe({1400, 300}, 300, 3, 0);
  const float lifted = view_->GetOffset();
  EXPECT_GE(lifted - before, 299) << "the list did not follow the finger";
  Engine().RunFrames(10);
  EXPECT_GT(view_->GetOffset(), lifted + 100) << "no fling";
  Engine().RunFrames(600);
  EXPECT_FALSE(view_->IsMoving());
}

}  // namespace
