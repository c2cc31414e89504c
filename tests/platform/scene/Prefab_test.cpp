/*
 * Tests scenes whose objects are instances of prefab files, by writing small JSON files into the
 * fixture's assets folder and loading or validating them. Successful loads are checked through the
 * Probe components, whose references show which object each id resolved to. Failed loads are
 * checked by their exact message, and by the scene loaded before them staying untouched. The last
 * test runs the validator over the same kind of files without loading a scene.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/SceneValidator.h"

namespace {

using platform::LoadSceneMode;
using platform::Object;
using testsupport::Probe;
using testsupport::SceneJournal;

// An exception_ptr gives no access to its exception except by rethrowing it. The pointer must be
// set, since rethrowing a null one is undefined; an exception not derived from std::exception
// passes on to the caller.
std::string MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

class PrefabTest : public testsupport::SceneTest {
 protected:
  // Writes to the path that PrefabPath builds for the same name, so that messages quoting the file
  // can be compared in full. The two have to change together.
  void WritePrefab(const std::string& name, const std::string& json) {
    Assets().Write("prefabs/" + name + ".prefab.json", json);
  }
  std::string PrefabPath(const std::string& name) {
    return (Assets().Path() / "prefabs" / (name + ".prefab.json")).string();
  }
  // Returns a reference, so a missing child cannot be handed back, and ASSERT_ macros don't
  // compile in a function that returns a value. The expectation records the parent's path, then
  // the throw ends the test.
  static Object& Child(Object& object, const std::string& name) {
    Object* child = object.FindChild(name);
    EXPECT_NE(child, nullptr) << object.Path() << " has no child " << name;
    if (!child) throw std::runtime_error("missing child " + name);
    return *child;
  }
  static Probe& ProbeOf(Object& object) {
    Probe* probe = object.GetComponent<Probe>();
    if (!probe) throw std::runtime_error(object.Path() + " has no Probe");
    return *probe;
  }

  // An entry: a root that refers to its own icon and to itself, and an icon that refers
  // to the root by the prefab's id of it.
  void WriteEntryPrefab() {
    // The caption carries no component and starts inactive. The tests rely on both: one overrides
    // it with nothing and expects it to stay inactive, another overrides a Probe it lacks.
    WritePrefab("Entry", R"({"objects": [{"id": "entry", "name": "Entry", "rect": {"size": [300, 200]},
      "components": [{"type": "Probe", "label": "default", "speed": 1.5, "buddy": {"ref": "icon"}}],
      "children": [{"id": "icon", "name": "Icon", "components": [{"type": "Probe", "buddy": {"ref": "entry"}}]},
                   {"id": "caption", "name": "Caption", "active": false}]}]})");
  }
};

TEST_F(PrefabTest, InstancesGetTheirOwnIdsNamesAndReferences) {
  WriteEntryPrefab();
  // "one" takes the prefab as it stands, "two" replaces name, active flag, rect and some fields,
  // and "outside" is a plain object that refers into both instances.
  WriteScene("Grid", R"({"objects": [
    {"id": "one", "name": "First", "prefab": "Entry"},
    {"id": "two", "name": "Second", "prefab": "Entry", "active": false, "rect": {"position": [10, 20]},
     "overrides": {"entry": {"Probe": {"label": "mine", "partner": {"ref": "icon", "component": "Probe"}}},
                   "caption": {}}},
    {"id": "outside", "components": [{"type": "Probe", "buddy": {"ref": "two/icon"},
                                      "partner": {"ref": "one", "component": "Probe"}}]}]})");
  auto op = Load("Grid");
  ASSERT_TRUE(op && !op->Error()) << MessageOf(op->Error());
  auto roots = op->Scene().RootObjects();
  ASSERT_EQ(roots.size(), 3u);
  Object& first = *roots[0];
  Object& second = *roots[1];
  Object& outside = *roots[2];

  // The roots take the instances' names; the objects inside keep theirs.
  EXPECT_EQ(first.Name(), "First");
  EXPECT_EQ(second.Name(), "Second");
  EXPECT_EQ(Child(first, "Icon").Path(), "Grid/First/Icon");
  // "two" lists the caption with an empty override, which must leave its active flag at the
  // prefab's false.
  EXPECT_FALSE(Child(second, "Caption").ActiveSelf()) << "the prefab's own values stand where nothing overrides";

  // Each instance's references stay inside it, the root's own id included.
  Object& firstIcon = Child(first, "Icon");
  Object& secondIcon = Child(second, "Icon");
  // Both instances hold an object with the id "icon", and both roots refer to it by that same id.
  // Comparing addresses shows that each reference landed in its own instance, not in the first one
  // with that id.
  EXPECT_EQ(ProbeOf(first).buddy.TryGet(), &firstIcon);
  EXPECT_EQ(ProbeOf(second).buddy.TryGet(), &secondIcon);
  EXPECT_EQ(ProbeOf(firstIcon).buddy.TryGet(), &first);
  EXPECT_EQ(ProbeOf(secondIcon).buddy.TryGet(), &second);

  // Overrides replace only the fields they name; their references resolve in the instance.
  EXPECT_EQ(ProbeOf(first).label, "default");
  // Only label and partner are overridden in "two", so speed must still read the prefab's 1.5. The
  // partner's {"ref": "icon"} is written in the scene file, yet it means the icon of "two".
  EXPECT_EQ(ProbeOf(second).label, "mine");
  EXPECT_FLOAT_EQ(ProbeOf(second).speed, 1.5f);
  EXPECT_EQ(ProbeOf(second).partner.TryGet(), &ProbeOf(secondIcon));
  EXPECT_EQ(ProbeOf(first).partner.TryGet(), nullptr);

  // The instance's rect and active flag replace the prefab root's.
  EXPECT_EQ(first.Rect().size.x, 300);
  EXPECT_EQ(second.Rect().position.x, 10);
  // A rect given by the instance replaces the prefab's as a whole and is not merged into it. "two"
  // states only a position, so its size falls back to the RectTransform default instead of the
  // prefab's 300 by 200, while "one" states no rect and keeps 300.
  EXPECT_EQ(second.Rect().size.x, platform::RectTransform{}.size.x);
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_FALSE(second.ActiveSelf());

  // The scene's objects reach inside an instance by "<instance>/<id in the prefab>".
  EXPECT_EQ(ProbeOf(outside).buddy.TryGet(), &secondIcon);
  EXPECT_EQ(ProbeOf(outside).partner.TryGet(), &ProbeOf(first));
}

// Three levels: the scene holds a Row, and the Row holds two Cells. A reference is read relative
// to the file that wrote it, so "dot" means the Cell's own dot and "right/dot" steps from the Row
// into its right Cell.
TEST_F(PrefabTest, NestedInstancesResolveInsideEachLevelAndTheOutermostOverrideWins) {
  WritePrefab("Cell", R"({"objects": [{"id": "cell", "components": [{"type": "Probe", "buddy": {"ref": "dot"}}],
    "children": [{"id": "dot", "name": "Dot", "components": [{"type": "Probe", "label": "cell"}]}]}]})");
  WritePrefab("Row", R"({"objects": [{"id": "row", "components": [{"type": "Probe", "buddy": {"ref": "right/dot"}}],
    "children": [{"id": "left", "name": "Left", "prefab": "Cell",
                  "overrides": {"dot": {"Probe": {"label": "row"}}}},
                 {"id": "right", "name": "Right", "prefab": "Cell",
                  "overrides": {"dot": {"Probe": {"label": "row"}}}}]}]})");
  WriteScene("Table", R"({"objects": [
    {"id": "r", "name": "Row", "prefab": "Row", "overrides": {"left/dot": {"Probe": {"label": "scene"}}}}]})");
  auto op = Load("Table");
  ASSERT_TRUE(op && !op->Error()) << MessageOf(op->Error());
  Object& row = *op->Scene().RootObjects()[0];
  Object& left = Child(row, "Left");
  Object& right = Child(row, "Right");
  EXPECT_EQ(Child(left, "Dot").Path(), "Table/Row/Left/Dot");
  EXPECT_EQ(ProbeOf(left).buddy.TryGet(), &Child(left, "Dot"));
  EXPECT_EQ(ProbeOf(right).buddy.TryGet(), &Child(right, "Dot"));
  EXPECT_EQ(ProbeOf(row).buddy.TryGet(), &Child(right, "Dot"));
  // The left dot's label is written three times: "cell" in Cell, "row" in Row's override, "scene"
  // in the scene's override. The outermost stands. The scene says nothing about the right dot, so
  // Row's value is the last one there.
  EXPECT_EQ(ProbeOf(Child(left, "Dot")).label, "scene");
  EXPECT_EQ(ProbeOf(Child(right, "Dot")).label, "row");
}

// One scene that must fail to load, and the message it must give. The prefix alone is compared
// where the message goes on to list the fields of Probe, so that a new field there doesn't break
// the case.
struct PrefabCase {
  std::string what;
  std::string scene;
  std::string message;  // after "<scene file>: "; PREFAB(Name) stands for the prefab's file
  bool prefixOnly = false;
};

TEST_F(PrefabTest, BadInstancesFailTheLoadNamingSceneInstanceAndPrefab) {
  WriteEntryPrefab();
  // Self contains itself directly, while Ping and Pong contain each other, so the loop is noticed
  // only at the third step. The expected messages spell out the whole chain of names.
  WritePrefab("Self", R"({"objects": [{"id": "s", "children": [{"id": "again", "prefab": "Self"}]}]})");
  WritePrefab("Ping", R"({"objects": [{"id": "p", "children": [{"id": "to-pong", "prefab": "Pong"}]}]})");
  WritePrefab("Pong", R"({"objects": [{"id": "q", "children": [{"id": "to-ping", "prefab": "Ping"}]}]})");
  WritePrefab("Broken", R"({"objects": [{"id": "b", "children": [
    {"id": "icon", "components": [{"type": "Probe", "speed": "fast"}]}]}]})");
  WritePrefab("Two", R"({"objects": [{"id": "a"}, {"id": "b"}]})");
  // The argument continues the text right after "prefab": and so starts with the quoted name,
  // optionally followed by more members. Passing "Nope" in quotes yields {"id": "e", "prefab":
  // "Nope"} as the second object. "keep" is there for the override that refers to it: it exists in
  // the scene, but an override's reference looks only inside the instance.
  auto instance = [](const std::string& rest) {
    return R"({"objects": [{"id": "keep"}, {"id": "e", "prefab": )" + rest + "}]}";
  };
  const std::vector<PrefabCase> cases = {
      {"missing prefab file", instance(R"("Nope")"),
       "instance \"e\" of prefab PREFAB(Nope): the prefab file does not exist"},
      {"prefab name that leaves the folder", instance(R"("../scenes/Good")"),
       "object \"e\", field \"prefab\": not a prefab name: \"../scenes/Good\" (a file name in prefabs/, without "
       ".prefab.json)"},
      {"a prefab that instances itself", instance(R"("Self")"),
       "instance \"e\" of prefab PREFAB(Self): instance \"again\" of prefab PREFAB(Self): the prefab instances itself "
       "(Self -> Self)"},
      {"a loop through another prefab", instance(R"("Ping")"),
       "instance \"e\" of prefab PREFAB(Ping): instance \"to-pong\" of prefab PREFAB(Pong): instance \"to-ping\" of "
       "prefab PREFAB(Ping): the prefab instances itself (Ping -> Pong -> Ping)"},
      {"override of an object the prefab lacks", instance(R"("Entry", "overrides": {"ghost": {}})"),
       "instance \"e\" of prefab PREFAB(Entry), field \"overrides.ghost\": the prefab has no object \"ghost\""},
      {"override of a component the object lacks", instance(R"("Entry", "overrides": {"caption": {"Probe": {}}})"),
       "instance \"e\" of prefab PREFAB(Entry), field \"overrides.caption.Probe\": object \"caption\" of the prefab "
       "has no component Probe"},
      {"override of a field the component lacks", instance(R"("Entry", "overrides": {"icon": {"Probe": {"sped": 1}}})"),
       "instance \"e\" of prefab PREFAB(Entry), field \"overrides.icon.Probe.sped\": unknown field (Probe has label, ",
       true},
      {"override with a value of the wrong kind",
       instance(R"("Entry", "overrides": {"entry": {"Probe": {"speed": "fast"}}})"),
       "instance \"e\" of prefab PREFAB(Entry), field \"overrides.entry.Probe.speed\": expected a number, found a "
       "text"},
      {"override referring outside the instance",
       instance(R"("Entry", "overrides": {"entry": {"Probe": {"buddy": {"ref": "keep"}}}})"),
       "instance \"e\" of prefab PREFAB(Entry), field \"overrides.entry.Probe.buddy\": a reference to \"keep\", which "
       "is not an object of this file"},
      {"a bad field inside the prefab", instance(R"("Broken")"),
       "instance \"e\" of prefab PREFAB(Broken): object \"icon\", component Probe, field \"speed\": expected a number, "
       "found a text"},
      {"a prefab of two roots", instance(R"("Two")"),
       "instance \"e\" of prefab PREFAB(Two): the prefab cannot be used: PREFAB(Two): a prefab holds exactly one root "
       "object in \"objects\", found 2"},
      {"an instance with children of its own", instance(R"("Entry", "children": [])"),
       "object \"e\", field \"children\": unknown member (an instance holds id, name, prefab, rect, active, "
       "overrides)"},
  };
  // A scene has to be loaded before the bad ones, or there would be nothing to prove that a failed
  // load leaves in place.
  WriteScene("Good", R"({"objects": [{"id": "good", "components": [{"type": "Probe"}]}]})");
  Load("Good");
  Settle();
  const std::string file = (Assets().Path() / "scenes" / "Bad.scene.json").string();
  for (const PrefabCase& bad : cases) {
    SCOPED_TRACE(bad.what);
    std::string expected = bad.message;
    // Swaps each PREFAB(Name) for the file's path. For PREFAB(Nope) the closing bracket is 11 past
    // the start, so the name is the 4 characters from offset 7, and 12 characters are replaced.
    // The search starts over from the front each time and ends because the inserted path holds no
    // such mark.
    for (std::size_t at; (at = expected.find("PREFAB(")) != std::string::npos;) {
      std::size_t close = expected.find(')', at);
      expected.replace(at, close + 1 - at, PrefabPath(expected.substr(at + 7, close - at - 7)));
    }
    WriteScene("Bad", bad.scene);
    // Without clearing both, an entry left by the previous case could pass for one of this case.
    SceneJournal().clear();
    platform::log::ClearCaptured();
    // Single mode would unload "Good" on success, which makes it the mode that shows whether a
    // failure is noticed before anything is torn down.
    auto op = Load("Bad", LoadSceneMode::Single);
    ASSERT_TRUE(op && op->IsDone());
    ASSERT_TRUE(op->Error());
    const std::string message = MessageOf(op->Error());
    if (bad.prefixOnly)
      EXPECT_TRUE(message.starts_with(file + ": " + expected)) << message;
    else
      EXPECT_EQ(message, file + ": " + expected);
    EXPECT_TRUE(platform::log::Contains(message));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Good"})) << "the loaded scene stays";
    EXPECT_TRUE(SceneJournal().empty()) << "nothing of the bad scene was created";
  }
}

// A few small files that nest ten instances a level would make a million objects: the
// load stops at a bound instead of eating the memory.
TEST_F(PrefabTest, NestingThatMultipliesPastTheBoundFailsTheLoad) {
  // L1 is a single object, and each level above is a root with ten instances of the one below: 11,
  // 111, 1111 and 11111 objects up to L5, then 111111 for L6. Five levels would stay under the
  // bound of 50000, so the sixth is needed.
  for (int level = 1; level <= 6; ++level) {
    std::string children;
    // The level test inside the loop condition leaves L1 without children, which ends the nesting.
    // The ids c0 to c9 differ, as ids within one file must.
    for (int i = 0; level > 1 && i < 10; ++i)
      children += std::string(i ? ", " : "") + R"({"id": "c)" + std::to_string(i) + R"(", "prefab": "L)" +
                  std::to_string(level - 1) + "\"}";
    WritePrefab("L" + std::to_string(level), R"({"objects": [{"id": "n", "children": [)" + children + "]}]}");
  }
  WriteScene("Huge", R"({"objects": [{"id": "top", "prefab": "L6"}]})");
  auto op = Load("Huge");
  ASSERT_TRUE(op && op->Error());
  EXPECT_NE(MessageOf(op->Error()).find("the scene has more than 50000 objects"), std::string::npos)
      << MessageOf(op->Error());
}

// Broken and Missing are each instanced twice but reported only for the first instance, x1 and m1,
// so one bad prefab doesn't flood the list. Broken also gets a line under its own path, since
// prefab files are checked in their own right. The override of e1 is the scene's mistake, so it is
// reported there, and e2 adds nothing.
TEST_F(PrefabTest, ValidatorChecksPrefabFilesAndEachInstanceOnce) {
  WriteEntryPrefab();
  WritePrefab("Broken", R"({"objects": [{"id": "b", "components": [{"type": "Probe", "speed": "fast"}]}]})");
  WriteScene("Many", R"({"objects": [
    {"id": "x1", "prefab": "Broken"}, {"id": "x2", "prefab": "Broken"},
    {"id": "e1", "prefab": "Entry", "overrides": {"ghost": {}}}, {"id": "e2", "prefab": "Entry"},
    {"id": "m1", "prefab": "Missing"}, {"id": "m2", "prefab": "Missing"}]})");
  const std::string scene = (Assets().Path() / "scenes" / "Many.scene.json").string();
  const std::vector<std::string> expected = {
      PrefabPath("Broken") + ": object \"b\", component Probe, field \"speed\": expected a number, found a text",
      scene + ": instance \"e1\" of prefab " + PrefabPath("Entry") +
          ", field \"overrides.ghost\": the prefab has no object \"ghost\"",
      scene + ": instance \"m1\" of prefab " + PrefabPath("Missing") + ": the prefab file does not exist",
      // Field problems come after those of the file's structure.
      scene + ": instance \"x1\" of prefab " + PrefabPath("Broken") +
          ": object \"b\", component Probe, field \"speed\": expected a number, found a text",
  };
  // The whole list is compared, so the order counts too, as does the absence of any line for
  // Entry.
  EXPECT_EQ(platform::ValidateScenes(Assets().Path()), expected);
}

}  // namespace
