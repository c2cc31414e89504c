/*
 * Tests the JSON format of scene files: what the reader accepts, which components and references
 * come out of it, and the message given for each kind of mistake. Bad files go through the scene
 * manager, and for some also through SceneReader directly, while a good scene is loaded beside
 * them to show that failures change nothing. Some mistakes surface while the file is read, others
 * only when references are bound during activation. The validator test at the end collects
 * problems from a whole folder instead of stopping at the first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/SceneFixture.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneValidator.h"

namespace {

using platform::LoadSceneMode;
using testsupport::Pinger;
using testsupport::Probe;
using testsupport::SceneJournal;

// Also checks the exception's type: anything but a SceneFormatError gets a prefix that no expected
// message has, so the comparison fails and still shows the original text. The error must be set,
// since rethrowing a null one is undefined.
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const platform::SceneFormatError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("not a SceneFormatError: ") + e.what();
  }
}

// Adds nothing to the fixture; the name gives these tests their own suite.
class SceneFormatTest : public testsupport::SceneTest {};

// One file text and the message it must give. The prefix alone is compared where the remainder is
// the JSON parser's own wording.
struct BadCase {
  std::string json;
  std::string message;  // after "<file>: "
  bool prefixOnly = false;
};

// Objects around the one under test: "b" carries no Probe, "p" a Pinger.
std::string WithObject(const std::string& object) {
  // The object under test comes first, so it is objects[0] in messages that name a position. The
  // two helpers follow it, which means that references to them point forward in the file.
  return R"({"objects": [)" + object + R"(, {"id": "b"}, {"id": "p", "components": [{"type": "Pinger"}]}]})";
}
// The fields are placed after the type and a comma, so at least one must be given. For "count": 1
// the component becomes {"type": "Probe", "count": 1} on the object "a".
std::string ProbeWith(const std::string& fields) {
  return WithObject(R"({"id": "a", "components": [{"type": "Probe", )" + fields + "}]}");
}

// The messages name the spot as closely as the file allows: by position, such as
// objects[0].children[0], while an object has no usable id, by id once it has one, then by
// component and field, with an index inside lists.
TEST_F(SceneFormatTest, MalformedFilesFailWithOneMessageNamingTheSpot) {
  // Two positions can be worked out. The text {"objects": [ has 13 characters, so the parser meets
  // the end at column 14. In the deep nesting these 13 occupy bytes 0 to 12 and open two levels;
  // bracket number k of the run sits at byte 12 + k and opens level 2 + k. Level 201, the first
  // past the limit, is k = 199 and thus byte 211, long before the 100000 brackets end.
  const std::vector<BadCase> cases = {
      {R"({"objects": [)", "not valid JSON: parse error at line 1, column 14", true},
      {R"({"objects": [{"id": "a", "id": "b"}]})", "not valid JSON: the member \"id\" appears twice in objects[0]"},
      {"[]", "expected an object {\"objects\": [...]}, found a list"},
      {R"({"objects": {}})", "\"objects\": expected a list, found an object"},
      {R"({"objects": [], "extra": 1})", "unknown member \"extra\" (a scene file holds only \"objects\")"},
      {R"({"objects": ["a"]})", "the object at objects[0]: expected an object, found a text"},
      {R"({"objects": [{"id": "a", "children": [{"name": "x"}]}]})",
       "the object at objects[0].children[0]: missing \"id\""},
      {R"({"objects": [{"id": 7}]})", "the object at objects[0], field \"id\": expected a text, found a whole number"},
      {R"({"objects": [{"id": "a"}, {"id": "c", "children": [{"id": "a"}]}]})",
       "object \"a\": the id is used twice (first by the object at objects[0], again at objects[1].children[0])"},
      {R"({"objects": [{"id": "a", "colour": 1}]})",
       "object \"a\", field \"colour\": unknown member (an object holds id, name, active, rect, components, children, instancesFrom)"},
      {R"({"objects": [{"id": "a", "active": "yes"}]})",
       "object \"a\", field \"active\": expected true or false, found a text"},
      {R"({"objects": [{"id": "a", "rect": {"pivot": [1]}}]})",
       "object \"a\", field \"rect.pivot\": expected a list of 2 numbers, found 1"},
      {R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
       "object \"a\", field \"components[0]\": unknown component type \"Nope\""},
      {R"({"objects": [{"id": "a", "components": [{"type": "Pinger", "speed": 1}]}]})",
       "object \"a\", component Pinger, field \"speed\": unknown field (Pinger has no authored fields)"},
      {R"({"objects": [{"id": "buy-button", "components": [{"type": "Probe", "speed": "fast"}]}]})",
       "object \"buy-button\", component Probe, field \"speed\": expected a number, found a text"},
      {ProbeWith(R"("count": 99999999999)"),
       "object \"a\", component Probe, field \"count\": the number 99999999999 is out of range"},
      {ProbeWith(R"("list": [1, "x"])"),
       "object \"a\", component Probe, field \"list[1]\": expected a whole number, found a text"},
      {ProbeWith(R"("record": {"title": 5})"),
       "object \"a\", component Probe, field \"record.title\": expected a text, found a whole number"},
      {ProbeWith(R"("tint": [1, 0, 255])"),
       "object \"a\", component Probe, field \"tint[2]\": expected a number from 0 to 1, found 255"},
      {ProbeWith(R"("buddy": {"ref": "ghost"})"),
       "object \"a\", component Probe, field \"buddy\": a reference to \"ghost\", which is not an object of this file"},
      {ProbeWith(R"("buddy": {"ref": "b", "component": "Probe"})"),
       "object \"a\", component Probe, field \"buddy\": unexpected \"component\" in a reference {\"ref\": id}"},
      {ProbeWith(R"("partner": {"ref": "b", "component": "Nope"})"),
       "object \"a\", component Probe, field \"partner.component\": unknown component type \"Nope\" in a reference"},
      {ProbeWith(R"("partner": {"ref": "b", "component": "Probe"})"),
       "object \"a\", component Probe, field \"partner.component\": object \"b\" has no component Probe"},
      {ProbeWith(R"("speed": 1e400)"),
       "key \"objects[0].components[0].speed\": the number 1e400 is too large (at most about 1.8e308)"},
      {R"({"objects": [)" + std::string(100000, '['), "nesting deeper than 200 levels (at byte 211)"},
      {ProbeWith(R"("onFire": [{"target": {"ref": "p"}, "method": "Fire"}])"),
       "object \"a\", component Probe, field \"onFire[0].method\": object \"p\" has no component with a method "
       "\"Fire\""},
  };
  // Loaded first, so that each failing load has a scene it could wrongly remove.
  WriteScene("Good", R"({"objects": [{"id": "good", "components": [{"type": "Probe"}]}]})");
  Load("Good");
  Settle();
  const auto file = (Assets().Path() / "scenes" / "Bad.scene.json").string();
  for (const BadCase& bad : cases) {
    SCOPED_TRACE(bad.json);
    WriteScene("Bad", bad.json);
    // The checks below look for this case's log line and for an empty journal, so what earlier
    // loads left behind must go first.
    SceneJournal().clear();
    platform::log::ClearCaptured();
    // Single mode is the strict choice here: a load that succeeded would replace "Good", so a
    // failure must be known before the old scene is touched.
    auto op = Load("Bad", LoadSceneMode::Single);
    ASSERT_TRUE(op && op->IsDone());
    ASSERT_TRUE(op->Error());
    const std::string message = MessageOf(op->Error());
    if (bad.prefixOnly)
      EXPECT_TRUE(message.starts_with(file + ": " + bad.message)) << message;
    else
      EXPECT_EQ(message, file + ": " + bad.message);
    EXPECT_TRUE(platform::log::Contains(message));
    // A failed operation counts as done, so callers cannot take IsDone for success. Its scene
    // handle stays invalid.
    EXPECT_FALSE(op->Scene().IsValid());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Good"})) << "the loaded scene stays";
    EXPECT_TRUE(SceneJournal().empty()) << "nothing of the bad scene was created";
  }
  Engine().RunFrame();  // and the engine goes on
}

// A scene file that is a device or a pipe is refused at once by the reader and the
// validator: reading one whole once hung on the pipe, or read until memory ran out.
TEST_F(SceneFormatTest, AFileThatIsNoRegularFileIsRefusedNamingIt) {
  const auto scenes = Assets().Path() / "scenes";
  // mkfifo and create_symlink don't create parent folders, and this test has written no scene that
  // would have made this one.
  std::filesystem::create_directories(scenes);
  // Nothing ever writes to this pipe, and opening a pipe for reading normally blocks until a
  // writer appears. If the check of the file's kind came after the open, this test would hang
  // instead of failing.
  ASSERT_EQ(::mkfifo((scenes / "Pipe.scene.json").c_str(), 0600), 0);
  // Reached through a link, so the refusal has to hold for what the link points to. The device
  // yields zeros without end, so a read to the end of file would not finish.
  std::filesystem::create_symlink("/dev/zero", scenes / "Zero.scene.json");
  platform::SceneReader reader(platform::ComponentRegistry::Global(), Assets().Path());
  for (const char* name : {"Pipe", "Zero"}) {
    SCOPED_TRACE(name);
    const auto file = scenes / (std::string(name) + ".scene.json");
    const std::string expected = file.string() + ": not a regular file (a folder, device or pipe cannot be read whole)";
    try {
      reader.Read(file, name);
      ADD_FAILURE() << "read";
    } catch (const platform::SceneFormatError& error) {
      EXPECT_EQ(error.what(), expected);
    }
    // Read throws and Problems returns a list, but the wording must be the same. Exactly one
    // problem is expected, as there is no content to look at further.
    EXPECT_EQ(reader.Problems(file), std::vector<std::string>{expected});
    // The manager gives no operation at all here, unlike for a malformed file, where it gives one
    // that carries the error.
    EXPECT_FALSE(Scenes().LoadSceneAsync(name, LoadSceneMode::Additive)) << "no scene of that name";
  }
}

TEST_F(SceneFormatTest, FieldsReadIntoComponentsAndReferencesFindTheirTargets) {
  // Object "a" sets the fields and refers to objects that come later in the file, so its
  // references can be bound only once the whole file is known. "c" lists a Pinger before its
  // Probe, to tell a lookup by named type from one that takes the first component.
  WriteScene("Fields", R"({"objects": [
    {"id": "a", "name": "Alpha", "rect": {"anchors": [0, 0.25, 1, 0.75], "pivot": [0, 1], "position": [3, 4],
                                          "size": [50, 60], "scale": [2, 2, 1]},
     "components": [{"type": "Probe", "label": "héllo", "speed": 2.5, "count": -3, "tint": [0.5, 0.25, 0],
                     "list": [1, 2, 3], "mode": 7, "record": {"title": "T", "weight": 9},
                     "buddy": {"ref": "b"}, "partner": {"ref": "c", "component": "Probe"}, "ping": {"ref": "p"},
                     "onFire": [{"target": {"ref": "c", "component": "Probe"}, "method": "Fire"},
                                {"target": {"ref": "p"}, "method": "Ping"}]}]},
    {"id": "b", "children": [{"id": "c", "components": [{"type": "Pinger"}, {"type": "Probe", "partner": null}]}]},
    {"id": "p", "components": [{"type": "Pinger"}]}]})");
  auto op = Load("Fields");
  ASSERT_TRUE(op && !op->Error()) << MessageOf(op->Error());
  auto roots = op->Scene().RootObjects();
  ASSERT_EQ(roots.size(), 3u);
  platform::Object& a = *roots[0];
  platform::Object& b = *roots[1];
  platform::Object& c = *b.Children()[0];
  platform::Object& p = *roots[2];
  EXPECT_EQ(a.Name(), "Alpha");
  EXPECT_EQ(b.Name(), "b") << "the name defaults to the id";
  // The four anchor numbers are the minimum x and y followed by the maximum x and y: [0, 0.25, 1,
  // 0.75] gives (0, 0.25) and (1, 0.75).
  EXPECT_EQ(a.Rect().anchorMin, (platform::Vec2{0, 0.25f}));
  EXPECT_EQ(a.Rect().anchorMax, (platform::Vec2{1, 0.75f}));
  EXPECT_EQ(a.Rect().pivot, (platform::Vec2{0, 1}));
  EXPECT_EQ(a.Rect().position, (platform::Vec2{3, 4}));
  EXPECT_EQ(a.Rect().size, (platform::Vec2{50, 60}));
  EXPECT_EQ(a.Rect().scale, (platform::Vec3{2, 2, 1}));
  // "b" has no rect, so it gets the defaults of RectTransform.
  EXPECT_EQ(b.Rect().size, platform::RectTransform{}.size);

  Probe& probe = *a.GetComponent<Probe>();
  EXPECT_EQ(probe.label, "héllo");
  EXPECT_EQ(probe.speed, 2.5f);
  EXPECT_EQ(probe.count, -3);
  // The file gives three numbers for the colour; the missing fourth, alpha, becomes 1.
  EXPECT_EQ(probe.tint, (platform::Color{0.5f, 0.25f, 0, 1}));
  EXPECT_EQ(probe.list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(static_cast<int>(probe.mode), 7) << "any number loads into an enumeration";
  EXPECT_EQ(probe.record.title, "T");
  EXPECT_EQ(probe.record.weight, 9);
  EXPECT_EQ(probe.buddy.TryGet(), &b);
  EXPECT_EQ(probe.partner.TryGet(), c.GetComponent<Probe>()) << "a later object, by named type";
  // The file names only the object "p". The component is picked by the field's type, an interface
  // that Pinger implements.
  EXPECT_EQ(probe.ping.TryGet(), static_cast<testsupport::IPing*>(p.GetComponent<Pinger>())) << "by interface";
  // An explicit null in the file leaves the reference unassigned, which is not the same as one
  // whose target was destroyed.
  EXPECT_FALSE(c.GetComponent<Probe>()->partner.IsAssigned());

  // Runs both listeners from the file: Fire on the Probe of "c", which counts in fired, and Ping
  // on "p", whose component is found by the method's name as the file gives no type.
  probe.onFire.Invoke();
  EXPECT_EQ(c.GetComponent<Probe>()->fired, 1);
  EXPECT_EQ(c.GetComponent<Pinger>()->pings, 0) << "the named type, not the first component";
  EXPECT_EQ(p.GetComponent<Pinger>()->pings, 1);

  c.Destroy();
  // Destroy only marks the object; it goes during the next frame. Without this frame the
  // listener's target would still be there.
  Engine().RunFrame();
  // Makes sure that the report looked for below comes from the Invoke that follows.
  platform::log::ClearCaptured();
  probe.onFire.Invoke();
  EXPECT_TRUE(platform::log::Contains("MissingObject")) << "a listener of a destroyed component reports it";
  // One ping from the first Invoke and one from this one: the listener that failed came first in
  // the list and didn't stop the second.
  EXPECT_EQ(p.GetComponent<Pinger>()->pings, 2) << "and the others still run";
}

TEST_F(SceneFormatTest, FailedReadWhileActivatingLeavesTheLoadedScenes) {
  WriteScene("Good", R"({"objects": [{"id": "good", "components": [{"type": "Probe"}]}]})");
  // "b" carries a Probe, which is not an IPing: only activation can tell.
  WriteScene("Bad", R"({"objects": [{"id": "a", "components": [{"type": "Probe", "ping": {"ref": "b"}}]},
                                    {"id": "b", "components": [{"type": "Probe"}]}]})");
  Load("Good");
  Settle();
  // The file is well-formed and the id "b" exists, so the load gets further than in the malformed
  // cases before it fails. The old scene must still be in place at that point, although the mode
  // is Single.
  auto op = Load("Bad", LoadSceneMode::Single);
  ASSERT_TRUE(op && op->Error());
  EXPECT_EQ(MessageOf(op->Error()), (Assets().Path() / "scenes" / "Bad.scene.json").string() +
                                        ": object \"a\", component Probe, field \"ping\": object \"b\" has no "
                                        "component of type testsupport::IPing");
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Good"}));
  EXPECT_TRUE(SceneJournal().empty());
  // A component that was created before the failure and left registered would run Start in one of
  // these frames and show up in the journal.
  Engine().RunFrames(2);
  EXPECT_TRUE(SceneJournal().empty()) << "the half-made components never start";
}

TEST_F(SceneFormatTest, ValidatorReportsEveryProblemOfEveryFile) {
  // NeedsProbe is listed before the Probe it needs, and no problem is expected for this file: the
  // need is judged on the finished object, not on the order of its components.
  WriteScene("Good", R"({"objects": [{"id": "a", "components": [{"type": "NeedsProbe"}, {"type": "Probe"}]}]})");
  WriteScene("Bad", R"({"objects": [
    {"id": "a", "components": [{"type": "Probe", "speed": "x", "nope": 1}, {"type": "NeedsProbe"}]},
    {"id": "b", "components": [{"type": "NeedsProbe"}]},
    {"id": "a"}]})");
  WriteScene("Broken", "{");
  // The name doesn't end in .scene.json, so the validator must pass over it even though its
  // content would not parse.
  Assets().Write("scenes/notes.txt", "not a scene");
  const auto bad = (Assets().Path() / "scenes" / "Bad.scene.json").string();
  auto problems = platform::ValidateScenes(Assets().Path());
  // An assertion rather than an expectation, since the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
  // The repeated id comes first although it belongs to the last object: problems of structure
  // precede those of fields. After it the order is that of the file, with both bad fields of one
  // component reported.
  EXPECT_EQ(problems[0], bad + ": object \"a\": the id is used twice (first by the object at objects[0], again at "
                               "objects[2])");
  EXPECT_EQ(problems[1], bad + ": object \"a\", component Probe, field \"speed\": expected a number, found a text");
  EXPECT_EQ(problems[2], bad + ": object \"a\", component Probe, field \"nope\": unknown field (Probe has label, "
                               "speed, count, keep, tint, list, mode, record, buddy, partner, ping, onFire)");
  EXPECT_EQ(problems[3], bad + ": object \"b\", component NeedsProbe: needs a Probe component on the same object");
  // A file that doesn't parse yields a single problem. Only its start is compared, because the
  // remainder is the parser's text.
  EXPECT_TRUE(problems[4].starts_with((Assets().Path() / "scenes" / "Broken.scene.json").string() +
                                      ": not valid JSON"));

  // A missing folder comes back as a problem like the others, not as an exception.
  EXPECT_EQ(platform::ValidateScenes(Assets().Path() / "missing"),
            (std::vector<std::string>{(Assets().Path() / "missing" / "scenes").string() + ": no such folder"}));
}

}  // namespace
