#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEventData.h"

using namespace platform;

namespace {

// Records its clicks in a shared list and may mark them used.
class ClickRecorder : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData& data) override {
    if (log) log->push_back(GetObject().Name());
    if (use) data.Use();
  }
  std::vector<std::string>* log = nullptr;
  bool use = false;
};

class HitTest : public testsupport::UiTest {
 protected:
  HitTest() { canvas_ = &MakeCanvas("Canvas"); }
  Object* canvas_;
};

TEST_F(HitTest, TopmostTargetTakesTheClick) {
  int below = 0, above = 0;
  MakeButton("Below", *canvas_, 100, 100, 200, 200, &below);
  MakeButton("Above", *canvas_, 150, 150, 200, 200, &above);

  Tap({175, 175});  // both hold the point; the later sibling draws on top
  Tap({120, 120});  // only the lower one
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(HitTest, WhatCannotBeClickedTakesNoClick) {
  struct Case {
    const char* name;
    void (*disable)(Button&, Object& canvas);
  };
  const Case cases[] = {
      {"inactive object", [](Button& b, Object&) { b.GetObject().SetActive(false); }},
      {"inactive parent", [](Button& b, Object&) { b.GetObject().Parent()->SetActive(false); }},
      {"disabled canvas", [](Button&, Object& canvas) { canvas.GetComponent<Canvas>()->SetEnabled(false); }},
      {"switched-off button", [](Button& b, Object&) { b.SetEnabled(false); }},
      {"non-interactable button", [](Button& b, Object&) { b.SetInteractable(false); }},
      {"zero scale", [](Button& b, Object&) { b.GetObject().SetScale({0, 0, 0}); }},
      {"no raycast target", [](Button& b, Object&) { b.GetComponent<Image>()->SetRaycastTarget(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& canvas = MakeCanvas(std::string("Canvas ") + c.name);
    auto& group = testsupport::MakeChild("Group", canvas, 0, 0, 1920, 1080);
    int clicks = 0;
    Button& button = MakeButton("Button", group, 100, 100, 200, 200, &clicks);
    Tap({150, 150});
    ASSERT_EQ(clicks, 1);
    c.disable(button, canvas);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    canvas.SetActive(false);
  }
}

TEST_F(HitTest, ClickGoesUpTheParentsUntilUsed) {
  std::vector<std::string> seen;
  auto& outer = testsupport::MakeChild("Outer", *canvas_, 0, 0, 500, 500);
  auto& middle = testsupport::MakeChild("Middle", outer, 0, 0, 500, 500);
  auto& inner = testsupport::MakeChild("Inner", middle, 0, 0, 100, 100);
  inner.AddComponent<Image>();
  for (Object* o : {&outer, &middle, &inner}) o->AddComponent<ClickRecorder>().log = &seen;

  Tap({50, 50});
  EXPECT_EQ(seen, (std::vector<std::string>{"Inner", "Middle", "Outer"}));

  seen.clear();
  middle.GetComponent<ClickRecorder>()->use = true;
  Tap({50, 50});
  EXPECT_EQ(seen, (std::vector<std::string>{"Inner", "Middle"}));
}

TEST_F(HitTest, ButtonLabelPassesTheClickToItsButton) {
  int clicks = 0;
  Button& button = MakeButton("Button", *canvas_, 0, 0, 300, 100, &clicks);
  testsupport::Fill(Object::Create("Label", UiScene(), &button.GetObject())).AddComponent<Image>();
  Tap({150, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, FullScreenCatcherAboveButtonKeepsItFromBeingClicked) {
  int clicks = 0;
  MakeButton("Button", *canvas_, 100, 100, 200, 200, &clicks);
  // As an overlay made in code: its own canvas in the persistent scene, sorted on top.
  auto& overlay = MakeCanvas("Overlay", 30000, &Engine().Scenes().PersistentScene());
  auto& catcher = testsupport::Fill(Object::Create("Catcher", overlay.GetScene(), &overlay));
  catcher.AddComponent<Image>().SetColor({0, 0, 0, 0});  // invisible, still a target
  std::vector<std::string> caught;
  auto& recorder = catcher.AddComponent<ClickRecorder>();
  recorder.log = &caught;
  recorder.use = true;

  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(caught, std::vector<std::string>{"Catcher"});

  catcher.SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, PressAndReleaseOnDifferentTargetsIsNoClick) {
  int first = 0, second = 0;
  MakeButton("First", *canvas_, 0, 0, 100, 100, &first);
  MakeButton("Second", *canvas_, 200, 0, 100, 100, &second);
  events_.Press({50, 50});
  events_.Move({250, 50});
  events_.Release({250, 50});
  events_.Press({50, 50});
  events_.Release({500, 500});  // on nothing
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

TEST_F(HitTest, QueuedInputIsHandledInTheNextFrameAndPointerDownLastsOneFrame) {
  int clicks = 0;
  MakeButton("Button", *canvas_, 0, 0, 100, 100, &clicks);
  events_.QueuePress({50, 50});
  EXPECT_FALSE(Input::GetPointerDown());
  Engine().RunFrame();
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  events_.QueueRelease({50, 50});
  Engine().RunFrame();
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_EQ(clicks, 1);
  Engine().RunFrame();
  EXPECT_FALSE(Input::GetPointerUp());
}

TEST_F(HitTest, ButtonTintsItsGraphicByState) {
  Button& button = MakeButton("Button", *canvas_, 0, 0, 100, 100, nullptr);
  Image& image = *button.GetComponent<Image>();
  auto tint = [&] {
    Engine().RunFrame();
    return image.GetTint();
  };
  EXPECT_EQ(tint(), button.GetColors().normal);
  events_.QueueMove({50, 50});
  EXPECT_EQ(tint(), button.GetColors().highlighted);
  events_.QueuePress({50, 50});
  EXPECT_EQ(tint(), button.GetColors().pressed);
  events_.QueueRelease({50, 50});
  events_.QueueLeave();
  EXPECT_EQ(tint(), button.GetColors().normal);
  button.SetInteractable(false);
  EXPECT_EQ(image.GetTint(), button.GetColors().disabled);
  EXPECT_EQ(image.GetColor(), (Color{1, 1, 1, 1}));  // the authored colour is left alone
}

// The tint follows the pointer as it happens, with no frame run and no Update: buttons are
// told of hover and press by the event system, and are not visited in frames.
TEST_F(HitTest, ButtonTintFollowsHoverAndPressWithoutFrames) {
  Button& button = MakeButton("Button", *canvas_, 0, 0, 100, 100, nullptr);
  Image& image = *button.GetComponent<Image>();
  // A label wider than its button: the pointer at (250, 50) is over the label alone.
  testsupport::MakeChild("Label", button.GetObject(), 0, 0, 300, 100).AddComponent<Image>();
  Engine().RunFrames(2);
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 0u);
  const ButtonColors& colors = button.GetColors();

  events_.Move({250, 50});
  EXPECT_EQ(image.GetTint(), colors.highlighted);  // a child hovered is the button hovered
  events_.Press({250, 50});
  EXPECT_EQ(image.GetTint(), colors.pressed);
  events_.Move({600, 50});  // held elsewhere: still the press of this button
  EXPECT_EQ(image.GetTint(), colors.pressed);
  events_.Release({600, 50});
  EXPECT_EQ(image.GetTint(), colors.normal);
  events_.Move({50, 50});
  EXPECT_EQ(image.GetTint(), colors.highlighted);
  events_.Leave();
  EXPECT_EQ(image.GetTint(), colors.normal);

  // The hovered label goes: the button loses its hover in the next frame's input phase.
  events_.Move({250, 50});
  EXPECT_EQ(image.GetTint(), colors.highlighted);
  button.GetObject().Children().front()->Destroy();
  Engine().RunFrames(2);
  EXPECT_EQ(image.GetTint(), colors.normal);

  // A button added under a resting pointer takes the hover, and loses it when the pointer leaves.
  Object& plain = testsupport::MakeChild("Plain", *canvas_, 400, 0, 100, 100);
  Image& plainImage = plain.AddComponent<Image>();
  events_.Move({450, 50});
  Engine().RunFrame();
  Button& late = plain.AddComponent<Button>();
  Engine().RunFrame();
  EXPECT_EQ(plainImage.GetTint(), late.GetColors().highlighted);
  events_.Move({700, 50});
  EXPECT_EQ(plainImage.GetTint(), late.GetColors().normal);
  Engine().RunFrame();  // the new button's first frame visit found it does not update
  EXPECT_EQ(Engine().UpdatesVisitedLastFrame(), 0u);
}

}  // namespace
