/*
 * Runs scripts through ScriptDriver against a small scene with a button, a label, a hidden object
 * and a slider, and checks the exit status, the messages and the effect on the scene. Run in the
 * fixture loads a text and then runs it: faults found while loading give kBadScript and nothing
 * runs, while a command that fails later gives kFailed and stops the script there. Several tests
 * follow the log cursor, which a matching expect-log moves forward so that later log expectations
 * look only at newer lines. The last test calls the tokenizer alone, without an engine.
 */
#include "automation/ScriptDriver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/render/Display.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Counts the taps on its button in its label, and logs each.
class TapCounter : public Component {
 public:
  // The names given here are the keys of the TapCounter entry in kScene, through which the scene
  // connects the button and the label.
  static void DescribeFields(FieldList<TapCounter>& f) {
    f.Field("button", &TapCounter::button_).Field("label", &TapCounter::label_);
  }

 protected:
  void Start() override {
    button_->onClick().AddListener([this] {
      // The count goes up before it is shown, so the first tap gives "Taps: 1", and the log line
      // below carries the same number.
      label_->SetText("Taps: " + std::to_string(++taps_));
      log::Info("tapped " + std::to_string(taps_));
    });
  }

 private:
  Ref<Button> button_;
  Ref<Text> label_;
  int taps_ = 0;
};

// Tests depend on these numbers. The button spans 100 to 500 across and 100 to 300 up from the
// bottom left, so its middle is (300, 200). Scripts and reports measure from the top left of a
// picture 1080 high, which makes the middle (300, 880) and the top edge 780. The slider takes
// whole values up to 5.
constexpr const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "button", "name": "Button",
     "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [100, 100], "size": [400, 200]},
     "components": [{"type": "Image"}, {"type": "Button"},
                    {"type": "TapCounter", "button": {"ref": "button"}, "label": {"ref": "label"}}]},
    {"id": "label", "name": "Label", "components": [{"type": "Text", "text": "Taps: 0"}]},
    {"id": "hidden", "name": "Hidden", "active": false, "components": [{"type": "Image"}]},
    {"id": "stars", "name": "Stars",
     "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [600, 100], "size": [500, 60]},
     "components": [{"type": "Slider", "maxValue": 5, "wholeNumbers": true}],
     "children": [{"id": "track", "name": "Track", "rect": {"anchors": [0, 0, 1, 1], "size": [0, 0]},
                   "components": [{"type": "Image"}]}]}
  ]}
]})";

class ScriptDriverTest : public testsupport::UiTest {
 protected:
  // The component types are registered before the scene is opened, because the scene names them by
  // text. The display comes last, built on the engine that already holds the scene.
  ScriptDriverTest() {
    RegisterUiComponents();
    ComponentRegistry::Global().Register<TapCounter>("TapCounter");
    WriteScene("Startup", kScene);
    Engine().OpenStartupScene();
    DisplayOptions options;
    options.headless = true;
    display_ = std::make_unique<Display>(Engine(), options);
  }
  // Drops the display while the engine it was built on and the other members are still alive.
  ~ScriptDriverTest() override { display_.reset(); }

  // Loads and runs `script`; the exit status, with messages in errors_.
  int Run(const std::string& script) {
    // Loading again replaces the script before it, so one test can call Run several times. The
    // messages are not replaced: they add up in errors_ until a test clears it.
    if (!driver_.LoadText(script, "test.script", errors_)) return ScriptDriver::kBadScript;
    ScriptContext context{Engine(), *display_, data_.Path(), pictures_.Path(), shots_.Path(), out_};
    return driver_.Run(context, errors_);
  }
  std::string Errors() const { return errors_.str(); }
  // Reads the label straight from the scene, so the checks of expect-text do not rest on
  // expect-text itself.
  std::string LabelText() {
    return Engine().Scenes().GetSceneByName("Startup").RootObjects()[0]->FindChild("Label")->GetComponent<Text>()->GetText();
  }

  // Three separate folders, so a file command that looked in the wrong one would not find its
  // file.
  testsupport::TempDir data_, pictures_, shots_;
  std::unique_ptr<Display> display_;
  ScriptDriver driver_;
  std::ostringstream out_, errors_;
};

TEST_F(ScriptDriverTest, TapChangesLabelAndExpectTextSeesIt) {
  // The two taps take different routes to the same button, one by object path and one by position,
  // and each must raise the count by one. The log lines are then matched in the order they were
  // written.
  EXPECT_EQ(Run("expect-text Startup/Canvas/Label \"Taps: 0\"\n"
                "tap Startup/Canvas/Button\n"
                "expect-text Startup/Canvas/Label \"Taps: 1\"\n"
                "tap-at 300 880   # the button's middle, in screenshot pixels from the top left\n"
                "expect-text Startup/Canvas/Label \"Taps: 2\"\n"
                "expect-log \"tapped 1\"\n"
                "expect-log \"tapped 2\"\n"),
            ScriptDriver::kPassed)
      << Errors();
}

TEST_F(ScriptDriverTest, FailedExpectationStopsWithItsLineAndWhatWasSeen) {
  EXPECT_EQ(Run("tap Startup/Canvas/Button\n"
                "# a comment line still counts\n"
                "expect-text Startup/Canvas/Label \"Taps: 5\"\n"
                "tap Startup/Canvas/Button\n"),
            ScriptDriver::kFailed);
  EXPECT_NE(Errors().find("test.script:3: expect-text Startup/Canvas/Label \"Taps: 5\"\n  saw \"Taps: 1\""),
            std::string::npos)
      << Errors();
  EXPECT_EQ(LabelText(), "Taps: 1");  // the line after the failure did not run
}

TEST_F(ScriptDriverTest, BadScriptIsReportedBeforeAnythingRuns) {
  EXPECT_EQ(Run("tap Startup/Canvas/Button\n"
                "tapp Startup/Canvas/Button\n"
                "frames many\n"
                "expect-file cache \"x\"\n"
                "expect-file data \"../../etc/passwd\"\n"
                "tap Canvas\n"
                "expect-text Startup/Canvas/Label \"open\n"),
            ScriptDriver::kBadScript);
  for (const char* expected : {"test.script:2: unknown command \"tapp\"", "test.script:3: frames needs one whole number",
                               "test.script:4: expect-file names the folder data or pictures",
                               "test.script:5: expect-file the file leaves its folder",
                               "test.script:6: tap an object path is Scene/Object",
                               "test.script:7: a quoted argument is not closed"})
    EXPECT_NE(Errors().find(expected), std::string::npos) << expected << "\n" << Errors();
  EXPECT_EQ(LabelText(), "Taps: 0");
}

TEST_F(ScriptDriverTest, PathsThatNameNothingSayWhatIsMissing) {
  struct Case {
    const char* line;
    const char* message;
  };
  // These lines are well formed and fail only once they look at the scene, hence kFailed and not
  // kBadScript. A message is expected to name the part of the path that went wrong and, for scenes
  // and roots, what there is instead.
  for (const Case& c : {Case{"tap Nowhere/Canvas", "no loaded scene is named \"Nowhere\" (loaded: "},
                        Case{"tap Startup/Board", "scene \"Startup\" has no root object \"Board\" (roots: \"Canvas\")"},
                        Case{"expect-visible Startup/Canvas/Buton", "\"Startup/Canvas\" has no child \"Buton\""},
                        Case{"tap Startup/Canvas/Hidden", "is not shown: \"Startup/Canvas/Hidden\" is inactive"},
                        Case{"expect-visible Startup/Canvas/Hidden", "is hidden"},
                        Case{"expect-hidden Startup/Canvas/Button", "is shown at (100.0, 780.0, 400.0 x 200.0)"},
                        Case{"expect-text Startup/Canvas/Button \"x\"", "has no Text"},
                        Case{"slide Startup/Canvas/Label 3", "has no Slider"},
                        Case{"expect-scene Other", "no scene \"Other\" is loaded"},
                        Case{"expect-no-scene Startup", "the scene \"Startup\" is loaded"}}) {
    SCOPED_TRACE(c.line);
    // Without this, a message left by an earlier case could satisfy the search below.
    errors_.str("");
    EXPECT_EQ(Run(std::string(c.line) + "\n"), ScriptDriver::kFailed);
    EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
  }
}

TEST_F(ScriptDriverTest, ExpectLogMatchesEachLineOnce) {
  EXPECT_EQ(Run("tap Startup/Canvas/Button\nexpect-log \"tapped\"\nexpect-no-log \"tapped\"\nexpect-log \"tapped\"\n"),
            ScriptDriver::kFailed);
  EXPECT_NE(Errors().find("test.script:4:"), std::string::npos) << Errors();
}

TEST_F(ScriptDriverTest, SlideDragsTheSlider) {
  // The second slide asks for 9 on a slider that ends at 5. It still passes, and the value stops
  // at the maximum.
  EXPECT_EQ(Run("slide Startup/Canvas/Stars 4\nslide Startup/Canvas/Stars 9\n"), ScriptDriver::kPassed) << Errors();
  auto* stars = Engine().Scenes().GetSceneByName("Startup").RootObjects()[0]->FindChild("Stars");
  EXPECT_FLOAT_EQ(stars->GetComponent<Slider>()->GetValue(), 5);
}

TEST_F(ScriptDriverTest, FilesScreenshotsAndWaiting) {
  data_.Write("mods/farm.mcaddon", "x");
  // Engine time, not the wall clock, so the sum below does not depend on how fast the test runs.
  double before = Engine().Now();
  EXPECT_EQ(Run("expect-file data \"mods/farm.mcaddon\"\n"
                "expect-no-file pictures \"Skins Minecraft/skin.png\"\n"
                "wait 1.5\n"
                "frames 6\n"
                "screenshot shots/first.png\n"),
            ScriptDriver::kPassed)
      << Errors();
  // 1.5 seconds of waiting and 6 frames of a sixtieth of a second make 1.6. The tolerance is a
  // little over one frame.
  EXPECT_NEAR(Engine().Now() - before, 1.6, 0.02);
  // The test never creates the inner "shots" folder, so the screenshot command has to make it.
  EXPECT_TRUE(std::filesystem::is_regular_file(shots_.Path() / "shots/first.png"));
  errors_.str("");
  EXPECT_EQ(Run("expect-file pictures \"missing.png\"\n"), ScriptDriver::kFailed);
  EXPECT_NE(Errors().find("there is no file"), std::string::npos);
}

TEST_F(ScriptDriverTest, DumpListsObjectsWithStateAndRects) {
  EXPECT_EQ(Run("dump\n"), ScriptDriver::kPassed);
  const std::string dump = out_.str();
  // The button's rect is given from the top left: it ends 300 above the bottom of a picture 1080
  // high, which puts its top edge at 780. Inactive objects are listed too, with their state.
  for (const char* expected : {"scene \"Startup\"", "\"Button\" shown rect (100.0, 780.0, 400.0 x 200.0) | Image | Button | TapCounter",
                               "\"Label\" shown", "| Text \"Taps: 0\"", "\"Hidden\" [inactive] hidden", "| Slider value 0"})
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
}

TEST_F(ScriptDriverTest, AddedCommandsParseAndRun) {
  std::vector<std::string> seen;
  // A command is its usage text, a check that runs while the script is loaded and an action that
  // runs later. The check here insists on one argument, which is why the action can read args[0]
  // without looking.
  driver_.AddCommand("note", {"note TEXT",
                              [](const ScriptDriver::Args& args) {
                                return args.size() == 1 ? CommandResult::Passed()
                                                        : CommandResult::Failed("takes one text");
                              },
                              [&seen](ScriptContext&, const ScriptDriver::Args& args) {
                                seen.push_back(args[0]);
                                // A failure stops the run even when it says nothing.
                                return args[0] == "stop" ? CommandResult::Failed("") : CommandResult::Passed();
                              }});
  // The quoted words arrive as one argument. The failure without a message still ends the run, so
  // "never" is not seen.
  EXPECT_EQ(Run("note \"a b\"\nnote stop\nnote never\n"), ScriptDriver::kFailed);
  EXPECT_EQ(seen, (std::vector<std::string>{"a b", "stop"}));
  // No argument fails the check, so the script is refused while loading and the action is not
  // called.
  EXPECT_EQ(Run("note\n"), ScriptDriver::kBadScript);
}

// `say LEVEL "TEXT" [COUNT]` writes COUNT (default 1) log lines, for the log expectations.
void AddSay(ScriptDriver& driver) {
  // The check lets only 2 or 3 arguments through, so the action can read the level and the text
  // directly and needs to ask only whether a count is there.
  driver.AddCommand("say", {"say LEVEL TEXT [COUNT]",
                            [](const ScriptDriver::Args& args) {
                              return args.size() == 2 || args.size() == 3
                                         ? CommandResult::Passed()
                                         : CommandResult::Failed("takes 2 or 3 arguments");
                            },
                            [](ScriptContext&, const ScriptDriver::Args& args) {
                              const long count = args.size() == 3 ? std::stol(args[2]) : 1;
                              for (long i = 0; i < count; ++i) {
                                // A level other than warning and error is logged as info.
                                if (args[0] == "warning")
                                  log::Warning(args[1]);
                                else if (args[0] == "error")
                                  log::Error(args[1]);
                                else
                                  log::Info(args[1]);
                              }
                              return CommandResult::Passed();
                            }});
}

TEST_F(ScriptDriverTest, LogExpectationsByLevelAndCount) {
  AddSay(driver_);
  struct Case {
    const char* script;
    int status;
    const char* message;  // in the errors when failed
  };
  // In the "boom" case three errors and one info line share a text, so counting errors gives 3 and
  // counting without a level gives 4. The last two scripts are refused while loading, before a
  // line is logged.
  const Case cases[] = {
      {"say warning \"disk low\"\nexpect-log warning \"disk\"\n", ScriptDriver::kPassed, ""},
      {"say info \"disk low\"\nexpect-log warning \"disk\"\n", ScriptDriver::kFailed,
       "no log line since the last match holds warning \"disk\""},
      {"say info \"disk low\"\nexpect-no-log error \"disk\"\nexpect-no-log \"disk\"\n", ScriptDriver::kFailed,
       "test.script:3: expect-no-log \"disk\"\n  the log has \"disk low\""},
      {"say error \"boom\" 3\nsay info \"boom\"\nexpect-log-count error \"boom\" 3\nexpect-log-count \"boom\" 4\n",
       ScriptDriver::kPassed, ""},
      // Counting looks at the whole run, not only after the cursor.
      {"say info \"tick\" 2\nexpect-log \"tick\"\nexpect-log \"tick\"\nexpect-log-count \"tick\" 2\n",
       ScriptDriver::kPassed, ""},
      {"say info \"tick\" 2\nexpect-log-count info \"tick\" 1\n", ScriptDriver::kFailed,
       "2 log lines of the run hold info \"tick\", not 1"},
      {"expect-log loud \"x\"\n", ScriptDriver::kBadScript, "names the level info, warning or error, found \"loud\""},
      {"expect-log-count \"x\" many\n", ScriptDriver::kBadScript, "needs a whole number of lines, found \"many\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Starts each case with an empty log, so lines from the case before cannot match.
    log::ClearCaptured();
    errors_.str("");
    EXPECT_EQ(Run(c.script), c.status) << Errors();
    EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
  }
}

// The engine's in-memory log keeps the newest 100,000 lines; a cursor into it went wrong
// once a run had written more.
TEST_F(ScriptDriverTest, LogCursorKeepsWorkingPastTheInMemoryCap) {
  AddSay(driver_);
  // Keeps some hundred thousand lines off the console.
  log::SetConsoleEnabled(false);
  log::ClearCaptured();
  EXPECT_EQ(Run("say info \"early\" 2\n"
                "say info \"filler\" 100050\n"
                "say info \"alpha\"\n"
                "expect-log \"alpha\"\n"
                "say info \"beta\"\n"
                "expect-log \"beta\"\n"
                "expect-no-log \"alpha\"\n"
                "say warning \"gamma\"\n"
                "expect-log-count \"early\" 2\n"
                "expect-log-count info \"filler\" 100050\n"
                "expect-no-log warning \"gamma\"\n"),
            ScriptDriver::kFailed);
  // The switch is shared by the whole process, so it is turned back on for the tests that follow.
  log::SetConsoleEnabled(true);
  EXPECT_NE(Errors().find("test.script:11: expect-no-log warning \"gamma\"\n  the log has \"gamma\""),
            std::string::npos)
      << Errors();
}

TEST_F(ScriptDriverTest, TapFailsNamingWhatCoversTheObject) {
  Object& canvas = *Engine().Scenes().GetSceneByName("Startup").RootObjects()[0];
  Object& cover = Object::Create("Backdrop", canvas.GetScene(), &canvas);
  // Anchors at opposite corners with a size of zero stretch the cover over the whole canvas, the
  // button included. It was created after the button and so lies above it.
  cover.SetAnchors({0, 0}, {1, 1});
  cover.SetSize({0, 0});
  // The image gives the cover something for a click to hit.
  cover.AddComponent<Image>();
  EXPECT_EQ(Run("tap Startup/Canvas/Button\n"), ScriptDriver::kFailed);
  // The point named is the middle of the button, where the tap would have landed.
  EXPECT_NE(Errors().find("\"Startup/Canvas/Button\" is covered at (300.0, 880.0): the click would go to "
                          "\"Startup/Canvas/Backdrop\", which is above it"),
            std::string::npos)
      << Errors();
  // The tap is refused outright, so no click reached the button behind the cover.
  EXPECT_EQ(LabelText(), "Taps: 0");
  // Whatever the cover, a tap on it or on a child of the tapped object goes through.
  errors_.str("");
  EXPECT_EQ(Run("tap Startup/Canvas/Backdrop\n"), ScriptDriver::kPassed) << Errors();
}

TEST_F(ScriptDriverTest, ExpectValueReadsTheSlider) {
  // Leaves the slider at 4, the value that the first case below reads back.
  EXPECT_EQ(Run("slide Startup/Canvas/Stars 4\nexpect-value Startup/Canvas/Stars 4\n"), ScriptDriver::kPassed)
      << Errors();
  for (const auto& [line, message] : {std::pair{"expect-value Startup/Canvas/Stars 3", "the slider's value is 4"},
                                      std::pair{"expect-value Startup/Canvas/Label 3", "has no Slider"},
                                      std::pair{"expect-value Startup/Canvas/Stars high", "needs a number"}}) {
    SCOPED_TRACE(line);
    errors_.str("");
    // Any status but a pass will do, because the cases fail at different times: a word in place of
    // a number is refused while loading, the other two fail while running.
    EXPECT_NE(Run(std::string(line) + "\n"), ScriptDriver::kPassed);
    EXPECT_NE(Errors().find(message), std::string::npos) << Errors();
  }
}

// A stream that keeps what it is given until flushed, into a transcript shared with the log.
class Transcript : public std::streambuf {
 public:
  // Holds both kinds of entry in the order they came; the log observer of the test below adds to
  // it directly.
  std::vector<std::string> entries;

 protected:
  // The buffer has no put area, so each character written to the stream arrives here and waits in
  // pending_.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_ += static_cast<char>(c);
    return c;
  }
  // Called when the stream is flushed. Only now do the waiting lines become entries, so their
  // place among the log entries shows when the flush happened.
  int sync() override {
    std::istringstream lines(pending_);
    for (std::string line; std::getline(lines, line);) entries.push_back("out: " + line);
    // Emptied so that the next flush adds only what was written since.
    pending_.clear();
    return 0;
  }

 private:
  std::string pending_;
};

TEST_F(ScriptDriverTest, OutputIsFlushedLineByLineAmongTheLog) {
  AddSay(driver_);
  Transcript transcript;
  std::ostream out(&transcript);
  // Keeps only the marker lines, as other log output would upset the exact comparison. The
  // observer refers to the local transcript, so it must be removed before that goes out of scope.
  auto token = log::AddObserver([&](const log::Line& line) {
    if (line.text.starts_with("marker")) transcript.entries.push_back("log: " + line.text);
  });
  // Loads and runs by hand, because Run would write to out_ and not to the transcript.
  ASSERT_TRUE(driver_.LoadText("screenshot a.png\nsay info \"marker 1\"\nscreenshot b.png\nsay info \"marker 2\"\n",
                               "test.script", errors_));
  ScriptContext context{Engine(), *display_, data_.Path(), pictures_.Path(), shots_.Path(), out};
  EXPECT_EQ(driver_.Run(context, errors_), ScriptDriver::kPassed) << Errors();
  log::RemoveObserver(token);
  // Output and log must alternate. If the driver flushed only at the end, both screenshot lines
  // would come after the markers.
  const std::vector<std::string> expected = {"out: screenshot " + (shots_.Path() / "a.png").string(), "log: marker 1",
                                             "out: screenshot " + (shots_.Path() / "b.png").string(), "log: marker 2"};
  EXPECT_EQ(transcript.entries, expected);
}

TEST(ScriptTokenize, QuotesEscapesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  for (const Case& c : {Case{"tap A/B", {"tap", "A/B"}},
                        Case{"  expect-text  A/B   \"two words\"  ", {"expect-text", "A/B", "two words"}},
                        Case{"expect-log \"say \\\"hi\\\" \\\\ done\"", {"expect-log", "say \"hi\" \\ done"}},
                        Case{"expect-text A/B \"\"", {"expect-text", "A/B", ""}},
                        Case{"wait 1 # then more", {"wait", "1"}},
                        Case{"expect-log \"# not a comment\"", {"expect-log", "# not a comment"}},
                        Case{"# only a comment", {}}}) {
    SCOPED_TRACE(c.line);
    ScriptDriver::Args words;
    std::string problem;
    ASSERT_TRUE(ScriptDriver::Tokenize(c.line, words, problem)) << problem;
    EXPECT_EQ(words, c.words);
  }
}

}  // namespace
