/*
 * Checks what one press of the back key does: close a notice, empty a text field, or click the
 * button marked with BackKeyButton. The tests build their canvases in code and press the key
 * directly through PressBackKey, through QueueBack, or from a script. The last two act only once
 * InstallBackKey has tied the key to the event system in use. Clicks land in counters local to
 * each test, so the expected numbers show which button was reached and how often.
 */
#include "ui/BackKey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "HelpersFixture.h"
#include "automation/BackScriptCommand.h"
#include "automation/ScriptDriver.h"
#include "platform/render/Display.h"
#include "platform/ui/Image.h"
#include "platform/ui/Notices.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "shell/CooldownButton.h"
#include "ui/BackKeyButton.h"
#include "ui/BlockRaycastScript.h"

using platform::Object;
using platform::Scene;

class BackKeyTest : public HelpersTest {
 protected:
  // A canvas in `scene` with a button marked for the back key, counting into `clicks`.
  platform::Button& MarkedButton(Scene& scene, const std::string& name, int* clicks) {
    // The canvas takes its name from the button, so one test can make several marked buttons, each
    // on its own canvas at sort order 0.
    Object& canvas = MakeCanvas(name + "Canvas", 0, &scene);
    platform::Button& button = MakeButton(name, canvas, 200, 200, 300, 120, clicks);
    button.GetObject().AddComponent<BackKeyButton>();
    return button;
  }
};

TEST_F(BackKeyTest, PressesTheMarkedButtonOfTheTopmostScene_OnlyThatOne) {
  int windowBack = 0, promptClose = 0;
  MarkedButton(UiScene(), "WindowBack", &windowBack);
  // Created after the fixture's "Ui" scene, which makes it the topmost one; both scenes hold a
  // marked button, so the two counters tell them apart.
  Scene& prompt = Engine().Scenes().CreateScene("Prompt");
  MarkedButton(prompt, "Close", &promptClose);
  InstallBackKey(events_);

  events_.QueueBack();  // as Escape does
  Engine().RunFrame();
  EXPECT_EQ(promptClose, 1);
  EXPECT_EQ(windowBack, 0);

  // Unloading is asynchronous: the frames that follow let the prompt go, and "Ui" is the topmost
  // scene again for the next press.
  Engine().Scenes().UnloadSceneAsync("Prompt");
  Engine().RunFrames(2);
  EXPECT_TRUE(PressBackKey(events_));
  EXPECT_EQ(windowBack, 1);
  EXPECT_EQ(promptClose, 1);
}

TEST_F(BackKeyTest, NoneMarkedOrShown_NothingHappens) {
  int clicks = 0;
  Object& canvas = MakeCanvas("Canvas");
  MakeButton("Unmarked", canvas, 200, 200, 300, 120, &clicks);
  // Shares its counter with the unmarked button, so a single check for zero covers both.
  platform::Button& hidden = MarkedButton(UiScene(), "Hidden", &clicks);
  hidden.GetObject().SetActive(false);
  // A marked button on a scene below the topmost one does not count either.
  Engine().Scenes().CreateScene("Empty");
  EXPECT_EQ(FindBackKeyButton(), nullptr);
  EXPECT_FALSE(PressBackKey(events_));
  events_.QueueBack();  // no handler installed: nothing
  Engine().RunFrame();
  EXPECT_EQ(clicks, 0);
}

// A search typed on a window: the back key first closes the notice over it, then empties the
// field, and only then leaves the window. A field on a scene below a prompt is left alone.
TEST_F(BackKeyTest, DismissesTheNotice_ThenEmptiesTheField_ThenPressesTheButton) {
  int clicks = 0;
  platform::Button& back = MarkedButton(UiScene(), "Back", &clicks);
  Object& fieldObject = testsupport::MakeChild("Search", *back.GetObject().Parent(), 100, 600, 600, 80);
  fieldObject.AddComponent<platform::Image>();
  auto& field = fieldObject.AddComponent<platform::TextField>();
  field.SetTextComponent(&testsupport::MakeChild("Text", fieldObject, 10, 0, 580, 80).AddComponent<platform::Text>());
  // Not plain ASCII and several characters long: one press has to empty the whole text, not take
  // off the last character or byte.
  field.SetText("größe");
  platform::Notices::Show("Could not save");
  Engine().RunFrames(2);

  EXPECT_TRUE(PressBackKey(events_));
  EXPECT_EQ(field.GetText(), "größe") << "the notice goes first";
  EXPECT_TRUE(PressBackKey(events_));
  EXPECT_EQ(field.GetText(), "");
  EXPECT_EQ(clicks, 0);
  Engine().RunFrame();
  EXPECT_TRUE(PressBackKey(events_));
  Engine().RunFrame();
  EXPECT_EQ(clicks, 1);

  // The field has text again, but the prompt opened next lies over its scene, so the press must go
  // to "Close" and leave the "x".
  field.SetText("x");
  int closes = 0;
  Scene& prompt = Engine().Scenes().CreateScene("Prompt");
  MarkedButton(prompt, "Close", &closes);
  Engine().RunFrames(2);
  EXPECT_TRUE(PressBackKey(events_));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(field.GetText(), "x");
}

TEST_F(BackKeyTest, GoesThroughTheNormalClickPath) {
  struct Case {
    const char* name;
    // Runs after the marked button is made, so a case can change the button or put something over
    // it.
    std::function<void(platform::Button&, Scene&)> arrange;
    int presses;
    int clicks;
  };
  // The plain case expects two clicks from two presses, which shows that the single press without
  // a click in the other cases is due to their setup.
  const std::vector<Case> cases{
      {"plain", [](platform::Button&, Scene&) {}, 2, 2},
      {"dead button", [](platform::Button& b, Scene&) { b.SetInteractable(false); }, 1, 0},
      {"covered by a backdrop",
       [this](platform::Button&, Scene& scene) {
         // Sort order 5 puts this canvas above the button's canvas at 0. The backdrop fills it and
         // catches the click, although the button below is still interactable.
         Object& top = MakeCanvas("Top", 5, &scene);
         Object& backdrop = testsupport::Fill(Object::Create("Backdrop", scene, &top));
         backdrop.AddComponent<platform::Image>().SetColor({0, 0, 0, 0.5f});
         backdrop.AddComponent<BlockRaycastScript>();
       },
       1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene& scene = Engine().Scenes().CreateScene(c.name);
    int clicks = 0;
    platform::Button& button = MarkedButton(scene, "Button", &clicks);
    c.arrange(button, scene);
    for (int i = 0; i < c.presses; ++i) PressBackKey(events_);
    EXPECT_EQ(clicks, c.clicks);
    Engine().Scenes().UnloadSceneAsync(c.name);
    Engine().RunFrames(2);
  }
}

TEST_F(BackKeyTest, CoolDown_Applies) {
  Object& canvas = MakeCanvas("Canvas");
  Object& object = testsupport::MakeChild("Switch", canvas, 200, 200, 300, 120);
  object.AddComponent<platform::Image>();
  // Takes the place of the plain Button, so the marker has to work with this type as well.
  auto& button = object.AddComponent<CooldownButton>();
  object.AddComponent<BackKeyButton>();
  int clicks = 0;
  button.onClick().AddListener([&clicks] { ++clicks; });
  PressBackKey(events_);
  PressBackKey(events_);
  EXPECT_EQ(clicks, 1);
  // The second press came at once and was swallowed; after 0.4 s of engine time the button accepts
  // a click again.
  Engine().RunFor(0.4);
  PressBackKey(events_);
  EXPECT_EQ(clicks, 2);
}

TEST_F(BackKeyTest, ScriptBackCommand_PressesIt) {
  int clicks = 0;
  MarkedButton(UiScene(), "Close", &clicks);
  platform::DisplayOptions options;
  options.headless = true;
  options.vsync = false;
  platform::Display display(Engine(), options);
  // The script acts through the display, so the key is installed on the display's event system and
  // not on the fixture's events_.
  InstallBackKey(display.Events());
  ScriptDriver driver;
  AddBackScriptCommand(driver);
  std::ostringstream out, errors;
  // A wrong argument count is refused while loading, before anything runs, and the same driver can
  // then load the good script.
  ASSERT_FALSE(driver.LoadText("back extra\n", "bad.script", errors));
  EXPECT_THAT(errors.str(), ::testing::HasSubstr("back takes no arguments"));
  ASSERT_TRUE(driver.LoadText("back\nback\n", "back.script", errors)) << errors.str();
  ScriptContext context{Engine(), display, Assets().Path(), Assets().Path(), Assets().Path(), out};
  EXPECT_EQ(driver.Run(context, errors), ScriptDriver::kPassed) << errors.str();
  EXPECT_EQ(clicks, 2);
}
