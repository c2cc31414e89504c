/*
 * Plays typing, composing, pasting and key presses against a text field in a headless scene and
 * checks what the field holds afterwards. Each test builds its scene as JSON text, opens it
 * through the fixture, then runs scripts whose exit code tells a refused script from one that
 * failed while playing. Scripts run one after another in a test share the scene, the driver and
 * the error stream, so a later script starts from the value and focus the earlier one left.
 */
#include "automation/TextScriptCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "ScriptedUiFixture.h"
#include "automation/BackScriptCommand.h"
#include "automation/ScriptDriver.h"
#include "platform/render/Display.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"

using namespace platform;

namespace {

// A search box of at most 12 code points with a placeholder, and a button under it, in the
// colours given (box, text, placeholder, background).
std::string FieldScene(const char* box, const char* text, const char* hint, const char* back) {
  // The colours are pasted in as JSON arrays, brackets included, so a malformed argument breaks
  // the whole scene. The refs tie the field to its two labels, and the button to the ClickLog on
  // the same object.
  return std::string(R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "back", "name": "Back", "rect": {"anchors": [0, 0, 1, 1], "size": [0, 0]},
     "components": [{"type": "Image", "color": )") + back + R"(, "raycastTarget": false}]},
    {"id": "field", "name": "Field", "rect": {"anchors": [0.5, 1, 0.5, 1], "pivot": [0.5, 1], "position": [0, -120], "size": [900, 100]},
     "components": [{"type": "Image", "color": )" + box + R"(},
                    {"type": "TextField", "maxLength": 12,
                     "textComponent": {"ref": "text", "component": "Text"},
                     "placeholder": {"ref": "hint", "component": "Text"}}],
     "children": [
       {"id": "text", "name": "Text", "rect": {"anchors": [0, 0, 1, 1], "size": [-48, 0]},
        "components": [{"type": "Text", "fontSize": 48, "color": )" + text + R"(}]},
       {"id": "hint", "name": "Placeholder", "rect": {"anchors": [0, 0, 1, 1], "size": [-48, 0]},
        "components": [{"type": "Text", "text": "Search mods", "fontSize": 48, "alignment": 3, "color": )" + hint + R"(}]}]},
    {"id": "button", "name": "Button", "rect": {"anchors": [0.5, 1, 0.5, 1], "pivot": [0.5, 1], "position": [0, -300], "size": [400, 100]},
     "components": [{"type": "Image", "color": [0.2, 0.5, 0.9, 1]},
                    {"type": "Button", "onClick": [{"target": {"ref": "button", "component": "ClickLog"}, "method": "Log"}]},
                    {"type": "ClickLog"}]}]}]})";
}

class TextScriptCommandsTest : public testsupport::ScriptedUiTest {
 protected:
  void Open(const std::string& scene, int width = 1920, int height = 1080) {
    // The scene file has to exist before OpenOnDisplay opens it, and the keyboard focus needs the
    // events of the display which that call creates. The commands must be in the driver before the
    // first script is loaded.
    WriteScene("Startup", scene);
    OpenOnDisplay(width, height);
    InstallKeyboardFocus(display_->Events());
    AddTextScriptCommands(driver_);
    AddBackScriptCommand(driver_);
  }
  // Hides the fixture's two-argument Run, so messages from these tests name field.script.
  int Run(const std::string& script) { return ScriptedUiTest::Run(script, "field.script"); }
  TextField& Field() { return OfStartupChild<TextField>("Field"); }
};

constexpr const char* kDark = "[0.16, 0.17, 0.2, 1]";

TEST_F(TextScriptCommandsTest, TypingComposingAndPastingIntoAFieldAsAUserWould) {
  Open(FieldScene(kDark, "[0.95, 0.95, 0.95, 1]", "[0.6, 0.6, 0.65, 1]", "[0.08, 0.08, 0.1, 1]"));
  // "Größe " is 6 code points and "Привет" 6 more, which fills the limit of 12 and shows that the
  // space key added no character of its own. Backspace, left and delete take two letters away,
  // leaving 10. The composed "sch" appears in the label but not in the value, and the typed "ш"
  // takes its place, making 11. One place is left, so the paste keeps its four-byte emoji, a
  // single code point, and drops the rest. Enter clicks the button after tab has moved the focus
  // there.
  EXPECT_EQ(Run("frames 2\n"
                "screenshot field-empty.png\n"
                "tap Startup/Canvas/Field\n"
                "expect-focus Startup/Canvas/Field\n"
                "type Startup/Canvas/Field \"Größe \"\n"
                "key space\n"
                "key enter\n"
                "expect-no-log \"clicked\"\n"
                "type Startup/Canvas/Field \"Привет\"\n"
                "expect-field Startup/Canvas/Field \"Größe Привет\"\n"
                "key backspace\n"
                "key left\n"
                "key delete\n"
                "expect-field Startup/Canvas/Field \"Größe Прив\"\n"
                "key end\n"
                "compose Startup/Canvas/Field \"sch\" 2\n"
                "expect-field Startup/Canvas/Field \"Größe Прив\"\n"
                "expect-text Startup/Canvas/Field/Text \"Größe Привsch\"\n"
                "screenshot field-composing.png\n"
                "type Startup/Canvas/Field \"ш\"   # the transliterating input method's answer\n"
                "expect-field Startup/Canvas/Field \"Größe Привш\"\n"
                "paste Startup/Canvas/Field \"\xF0\x9F\x99\x82 and more\"\n"
                "expect-field Startup/Canvas/Field \"Größe Привш\xF0\x9F\x99\x82\"\n"
                "screenshot field-typed.png\n"
                "key tab\n"
                "key enter\n"
                "expect-log \"clicked Button\"\n"),
            ScriptDriver::kPassed)
      << errors_.str();
  // Tab must also have ended the edit and switched text entry off, not merely moved the focus.
  EXPECT_FALSE(Field().IsEditing());
  EXPECT_FALSE(TextInput::Of(Engine()).IsEntryOn());
}

TEST_F(TextScriptCommandsTest, CommandsCheckTheirArgumentsAndThePathHoldsAFieldThatEdits) {
  Open(FieldScene(kDark, "[1, 1, 1, 1]", "[0.6, 0.6, 0.6, 1]", "[0, 0, 0, 1]"));
  // A missing text or a negative caret is found while loading, so nothing is played. The path is
  // looked up during play, so an object without a TextField gives kFailed instead.
  EXPECT_EQ(Run("type Startup/Canvas/Field\n"), ScriptDriver::kBadScript);
  EXPECT_EQ(Run("compose Startup/Canvas/Field \"x\" -1\n"), ScriptDriver::kBadScript);
  EXPECT_EQ(Run("type Startup/Canvas/Button \"x\"\n"), ScriptDriver::kFailed);
  EXPECT_NE(errors_.str().find("has no TextField"), std::string::npos) << errors_.str();
  // The errors of the earlier runs are still in errors_, so this case is told apart by its own
  // wording.
  Field().SetInteractable(false);
  EXPECT_EQ(Run("type Startup/Canvas/Field \"x\"\n"), ScriptDriver::kFailed);
  EXPECT_NE(errors_.str().find("cannot edit"), std::string::npos) << errors_.str();
}

// Light colours and a portrait screen: for looking at with MODSHELF_KEEP_SHOTS.
TEST_F(TextScriptCommandsTest, ALongValueScrollsOnAPortraitScreen) {
  Open(FieldScene("[1, 1, 1, 1]", "[0.1, 0.1, 0.12, 1]", "[0.45, 0.45, 0.5, 1]", "[0.92, 0.92, 0.94, 1]"), 720, 1280);
  // The word has 18 code points, and the first 12 end in the middle of "werkzeug".
  EXPECT_EQ(Run("screenshot portrait-empty.png\n"
                "type Startup/Canvas/Field \"Holzfällerwerkzeug\"\n"
                "expect-field Startup/Canvas/Field \"Holzfällerwe\"\n"),
            ScriptDriver::kPassed)
      << errors_.str();
  // Under the old limit of 12 the field is already full and would take nothing more. The next text
  // goes on where the cut fell, for a value of 39 code points.
  Field().SetMaxLength(0);
  EXPECT_EQ(Run("type Startup/Canvas/Field \"rkzeugerweiterung für Bäume\"\n"
                "screenshot portrait-long.png\n"
                "key home\n"
                "compose Startup/Canvas/Field \"ñ\"\n"
                "screenshot portrait-home.png\n"),
            ScriptDriver::kPassed)
      << errors_.str();
  // Scrolled back to its start: the label sits where it was authored.
  EXPECT_FLOAT_EQ(Field().GetTextComponent()->GetObject().Rect().position.x, 0);
}

}  // namespace
