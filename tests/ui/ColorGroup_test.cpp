/*
 * Follows a colour from ColorGroup::UpdateColor through the changer component on the same object
 * to the Image or Text beside it. The first tests build objects in code and check the resulting
 * colour, or the ColorChangerError raised when the changer or its widget is absent. The last one
 * writes scene files instead and asks ValidateScenes whether each component has the companions it
 * needs.
 */
#include "ui/ColorGroup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HelpersFixture.h"
#include "platform/scene/SceneValidator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ColorChangerError.h"
#include "ui/ImageColorChanger.h"
#include "ui/TextColorChanger.h"

using platform::Color;
using platform::Object;
using ::testing::HasSubstr;

class ColorGroupTest : public HelpersTest {};

TEST_F(ColorGroupTest, UpdateColor_ThroughEachChanger_SetsTheWidgetsColourWithItsAlpha) {
  struct Case {
    const char* name;
    // Returns the widget as a Graphic, so the check below can read the colour of an Image and a
    // Text in the same way.
    std::function<platform::Graphic&(Object&)> build;
  };
  const std::vector<Case> cases{{"Image",
                                 [](Object& o) -> platform::Graphic& {
                                   auto& image = o.AddComponent<platform::Image>();
                                   o.AddComponent<ImageColorChanger>();
                                   return image;
                                 }},
                                {"Text", [](Object& o) -> platform::Graphic& {
                                   auto& text = o.AddComponent<platform::Text>();
                                   o.AddComponent<TextColorChanger>();
                                   return text;
                                 }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& object = Object::Create(c.name, UiScene());
    platform::Graphic& widget = c.build(object);
    auto& group = object.AddComponent<ColorGroup>();
    // Four different values, so that swapped channels or an alpha left at 1 would fail the
    // comparison.
    group.UpdateColor({0.2f, 0.4f, 0.6f, 0.25f});
    EXPECT_EQ(widget.GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
  }
}

TEST_F(ColorGroupTest, MissingChangerOrWidget_RaisesAnErrorNamingTheObject) {
  struct Case {
    const char* name;
    std::function<void(Object&)> build;
    const char* problem;
  };
  // In the first case the group itself finds no changer. In the other two a changer is there but
  // sits beside the wrong kind of widget, so it must look for its own kind and not take whichever
  // is present. The expected paths start with "Ui", the name of the fixture's scene.
  const std::vector<Case> cases{
      {"NoChanger", [](Object& o) { o.AddComponent<platform::Image>(); }, "has no colour changer"},
      {"ImageChangerWithoutImage",
       [](Object& o) {
         o.AddComponent<platform::Text>();
         o.AddComponent<ImageColorChanger>();
       },
       "ImageColorChanger on Ui/ImageChangerWithoutImage has no Image"},
      {"TextChangerWithoutText",
       [](Object& o) {
         o.AddComponent<platform::Image>();
         o.AddComponent<TextColorChanger>();
       },
       "TextColorChanger on Ui/TextChangerWithoutText has no Text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& object = Object::Create(c.name, UiScene());
    c.build(object);
    auto& group = object.AddComponent<ColorGroup>();
    // Caught by hand because the message is checked too; the failure line is reached only when
    // nothing was thrown.
    try {
      group.UpdateColor({1, 0, 0, 1});
      ADD_FAILURE() << "no error";
    } catch (const ColorChangerError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.problem));
      EXPECT_THAT(error.what(), HasSubstr(c.name));
    }
  }
}

TEST_F(ColorGroupTest, Changer_IsLookedUpAtEveryCall) {
  Object& object = Object::Create("Late", UiScene());
  auto& image = object.AddComponent<platform::Image>();
  auto& group = object.AddComponent<ColorGroup>();
  // This first call fails for want of a changer. The same group must succeed once one is added, so
  // neither a failed lookup nor its result may be remembered.
  EXPECT_THROW(group.UpdateColor({1, 0, 0, 1}), ColorChangerError);
  object.AddComponent<ImageColorChanger>();
  group.UpdateColor({0, 1, 0, 1});
  EXPECT_EQ(image.GetColor(), (Color{0, 1, 0, 1}));
}

// The validator stands in for the authoring tool adding companions.
TEST_F(ColorGroupTest, Validate_RefusesAnObjectWithoutItsCompanion_AnInterfaceCounts) {
  struct Case {
    const char* components;
    const char* problem;  // "" when the object is sound
  };
  // A need can be met by a related type: ImageColorChanger and TextColorChanger both count as the
  // IColorChanger that ColorGroup needs, and CooldownButton counts as the Button that
  // BackKeyButton needs. An Image next to a TextColorChanger does not count as its Text.
  const std::vector<Case> cases{
      {R"({"type": "Image"}, {"type": "ImageColorChanger"}, {"type": "ColorGroup", "_groupType": 1})", ""},
      {R"({"type": "Text"}, {"type": "TextColorChanger"}, {"type": "ColorGroup", "_groupType": 3})", ""},
      {R"({"type": "Image"}, {"type": "ColorGroup", "_groupType": 1})", "component ColorGroup: needs a IColorChanger"},
      {R"({"type": "ImageColorChanger"})", "component ImageColorChanger: needs a Image"},
      {R"({"type": "Image"}, {"type": "TextColorChanger"})", "component TextColorChanger: needs a Text"},
      {R"({"type": "PixelsPerUnitAdjuster"})", "component PixelsPerUnitAdjuster: needs a Image"},
      {R"({"type": "LocalizationText", "_key": "ui.nav.back"})", "component LocalizationText: needs a Text"},
      {R"({"type": "BackKeyButton"})", "component BackKeyButton: needs a Button"},
      {R"({"type": "Image"}, {"type": "Button"}, {"type": "BackKeyButton"})", ""},
      {R"({"type": "Image"}, {"type": "CooldownButton"}, {"type": "BackKeyButton"})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    // Wraps the components in a scene with one object. The name is the same in each round, so the
    // file is replaced and earlier cases add no problems to the count.
    WriteScene("Tagged", std::string(R"({"objects": [{"id": "tagged", "components": [)") + c.components + "]}]}");
    auto problems = platform::ValidateScenes(Assets().Path());
    if (*c.problem == '\0') {
      EXPECT_THAT(problems, ::testing::IsEmpty());
    } else {
      // Stops the test here if the count is wrong, since problems[0] must not be read from an
      // empty list; it also rules out a second, unexpected problem.
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_THAT(problems[0], HasSubstr("Tagged.scene.json"));
      EXPECT_THAT(problems[0], HasSubstr("object \"tagged\""));
      EXPECT_THAT(problems[0], HasSubstr(c.problem));
    }
  }
}
