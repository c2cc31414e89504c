/*
 * Checks themes from file to screen: parsing JSON into a ColorScheme, refusing bad files and names
 * with a ThemeError, and colouring scenes as they activate. Small themes are written into the
 * test's own assets folder, while the shipped ones are read from ShippedAssets().
 * InstallColorScheme has to come before a scene is opened, because the colouring happens on
 * activation. The last test draws a scene on a headless display and compares single pixels with
 * the scheme.
 */
#include "ui/ColorScheme.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HelpersFixture.h"
#include "platform/base/Log.h"
#include "platform/render/Display.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

using platform::Color;
using ::testing::HasSubstr;

namespace {

// Each group has its own colour, and two have an alpha below 1, so a mixed-up group or a lost
// alpha shows.
const char* kTheme = R"({"Header": [0.1, 0.2, 0.3, 1], "Background": [0.4, 0.5, 0.6, 1],
                         "Navigation": [0.7, 0.8, 0.9, 0.5], "Text": [1, 1, 1, 0.75]})";

}  // namespace

class ColorSchemeTest : public HelpersTest {
 protected:
  // Writes the same file on each call, replacing the last one; the theme name "test" stands for
  // themes/test.json under the assets folder.
  ColorScheme WriteAndLoad(const std::string& text) {
    Assets().Write("themes/test.json", text);
    return ColorScheme::Load(Assets().Path(), "test");
  }
};

TEST_F(ColorSchemeTest, Load_GivesEachGroupItsColour_AndTheShippedThemesLoad) {
  ColorScheme scheme = WriteAndLoad(kTheme);
  EXPECT_EQ(scheme.ColorOf(ColorGroupType::Header), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(scheme.ColorOf(ColorGroupType::Background), (Color{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_EQ(scheme.ColorOf(ColorGroupType::Navigation), (Color{0.7f, 0.8f, 0.9f, 0.5f}));
  EXPECT_EQ(scheme.ColorOf(ColorGroupType::Text), (Color{1, 1, 1, 0.75f}));
  for (const char* name : {"dark", "light"}) EXPECT_NO_THROW(ColorScheme::Load(ShippedAssets(), name)) << name;
  // Loading without an error would not show that the name picks the file, so the two themes must
  // also differ.
  EXPECT_NE(ColorScheme::Load(ShippedAssets(), "dark").ColorOf(ColorGroupType::Background),
            ColorScheme::Load(ShippedAssets(), "light").ColorOf(ColorGroupType::Background));
}

TEST_F(ColorSchemeTest, MalformedTheme_IsAClearErrorNamingTheFile) {
  struct Case {
    std::string text;
    const char* problem;
  };
  // Items are counted from zero: in [0, 0, 2, 1] the refused value is item 2. The file of spaces
  // is one byte over the limit of 65536. The file with 60000 brackets is about 60011 bytes, which
  // is under that limit, so it is the nesting limit that has to stop it. 1e400 is beyond the range
  // of a double.
  const std::vector<Case> cases{
      {"{\"Header\": [0, 0, 0, 1],", "test.json: "},
      {"[1, 2]", "expected an object"},
      {R"({"Header": [0, 0, 0, 1], "Background": [0, 0, 0, 1], "Navigation": [0, 0, 0, 1]})", "missing \"Text\""},
      {R"({"Header": [0, 0, 0, 1], "Background": [0, 0, 0, 1], "Navigation": [0, 0, 0, 1], "Text": [0, 0, 0, 1],
           "Footer": [0, 0, 0, 1]})",
       "unknown member \"Footer\""},
      {R"({"Header": [0, 0, 0]})", "\"Header\": expected [r, g, b, a]"},
      {R"({"Header": [0, 0, 2, 1]})", "item 2 is not"},
      {R"({"Header": [0, "red", 0, 1]})", "item 1 is not"},
      {R"({"Header": {"r": 1}})", "\"Header\": expected [r, g, b, a]"},
      {std::string(ColorScheme::kMaxFileBytes + 1, ' '), "too large: 65537 bytes, at most 65536 allowed"},
      {R"({"Header": [0, 0, 1e400, 1]})", "key \"Header[2]\": the number 1e400 is too large"},
      {"{\"Header\": " + std::string(60000, '['), "nesting deeper than 200 levels"},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters because two of the texts are tens of thousands of characters long.
    SCOPED_TRACE(c.text.substr(0, 80));
    try {
      WriteAndLoad(c.text);
      ADD_FAILURE() << "no error";
    } catch (const ThemeError& error) {
      EXPECT_THAT(error.what(), HasSubstr((Assets().Path() / "themes/test.json").string()));
      EXPECT_THAT(error.what(), HasSubstr(c.problem));
    }
  }
}

TEST_F(ColorSchemeTest, UnknownTheme_OrANameThatLeavesTheFolder_IsRefused) {
  // A valid theme just outside the themes folder: "../secret" would load if the name were simply
  // joined to the path, so the error must come from the check of the name.
  Assets().Write("secret.json", kTheme);
  for (const char* name : {"pink", "", "..", "../secret", "a/b"}) {
    SCOPED_TRACE(name);
    try {
      ColorScheme::Load(Assets().Path(), name);
      ADD_FAILURE() << "no error";
    } catch (const ThemeError& error) {
      EXPECT_THAT(error.what(), HasSubstr("unknown theme \"" + std::string(name) + "\""));
      EXPECT_THAT(error.what(), HasSubstr((Assets().Path() / "themes").string()));
    }
  }
}

TEST_F(ColorSchemeTest, Installed_ColoursEveryGroupOfEachSceneAsItActivates) {
  // Installed before the scene is opened, so that the scene's activation triggers the colouring.
  InstallColorScheme(Engine().Scenes(), WriteAndLoad(kTheme));
  // "Label" is inactive and must be coloured all the same. "Bare" has no changer and "Odd" has an
  // unknown group number; "Nav" comes after both, which shows that a failure does not end the
  // walk.
  WriteScene("Tagged", R"({"objects": [
    {"id": "bg", "name": "Bg", "components": [{"type": "Image"}, {"type": "ImageColorChanger"},
                                               {"type": "ColorGroup", "_groupType": 1}],
     "children": [
       {"id": "label", "name": "Label", "active": false,
        "components": [{"type": "Text"}, {"type": "TextColorChanger"}, {"type": "ColorGroup", "_groupType": 3}]},
       {"id": "bare", "name": "Bare", "components": [{"type": "Image"}, {"type": "ColorGroup", "_groupType": 0}]},
       {"id": "odd", "name": "Odd", "components": [{"type": "Image"}, {"type": "ImageColorChanger"},
                                                   {"type": "ColorGroup", "_groupType": 9}]},
       {"id": "nav", "name": "Nav", "components": [{"type": "Image"}, {"type": "ImageColorChanger"},
                                                   {"type": "ColorGroup", "_groupType": 2}]}]}]})");
  auto& scene = Open("Tagged");
  EXPECT_EQ(Find(scene, "Bg").GetComponent<platform::Image>()->GetColor(), (Color{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_EQ(Find(scene, "Bg/Label").GetComponent<platform::Text>()->GetColor(), (Color{1, 1, 1, 0.75f}));
  EXPECT_EQ(Find(scene, "Bg/Nav").GetComponent<platform::Image>()->GetColor(), (Color{0.7f, 0.8f, 0.9f, 0.5f}));
  // What cannot be coloured is logged by name and left as it was; the rest is still coloured.
  EXPECT_EQ(Find(scene, "Bg/Bare").GetComponent<platform::Image>()->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_TRUE(
      platform::log::Contains("cannot colour Tagged/Bg/Bare: ColorGroup on Tagged/Bg/Bare has no colour changer"));
  EXPECT_TRUE(platform::log::Contains("cannot colour Tagged/Bg/Odd: no colour group number 9"));
  // A second load of the same file is coloured too.
  auto& again = Open("Tagged");
  EXPECT_EQ(Find(again, "Bg").GetComponent<platform::Image>()->GetColor(), (Color{0.4f, 0.5f, 0.6f, 1}));
}

namespace {
struct Rgb {
  int r, g, b;
};
// Four bytes per pixel, rows from the top, alpha left out. In a picture 1920 wide, (20, 20) starts
// at byte (20 * 1920 + 20) * 4 = 153680. The caller must keep x and y inside the picture.
Rgb PixelAt(const platform::Picture& shot, int x, int y) {
  const auto* px = shot.Pixels().data() + (static_cast<std::size_t>(y) * shot.Width() + x) * 4;
  return {px[0], px[1], px[2]};
}
// Rounds to the nearest step for channels from 0 to 1: 0.45 gives 114.75, which becomes 115.
int Byte(float channel) { return static_cast<int>(channel * 255 + 0.5f); }
// Three steps of tolerance leave room for rounding while drawing and blending; alpha is not
// compared.
void ExpectNear(Rgb seen, Color wanted) {
  EXPECT_NEAR(seen.r, Byte(wanted.r), 3);
  EXPECT_NEAR(seen.g, Byte(wanted.g), 3);
  EXPECT_NEAR(seen.b, Byte(wanted.b), 3);
}
}  // namespace

// The same scene in both shipped themes, drawn at 1920x1080; the pictures are kept in the
// build folder (ui-themes/) to be looked at.
TEST_F(ColorSchemeTest, ShippedThemes_DrawTheSameSceneInTheirColours) {
  const auto out = std::filesystem::path(MODSHELF_BINARY_DIR) / "ui-themes";
  std::filesystem::create_directories(out);
  for (const char* name : {"dark", "light"}) {
    SCOPED_TRACE(name);
    // A separate engine for each theme, so neither scenes nor an installed scheme carry over from
    // the first round to the second.
    platform::Engine engine;
    engine.Scenes().SetAssetsRoot(HelpersAssets());
    const ColorScheme scheme = ColorScheme::Load(ShippedAssets(), name);
    InstallColorScheme(engine.Scenes(), scheme);
    platform::DisplayOptions options;
    options.headless = true;
    options.vsync = false;
    options.width = 1920;
    options.height = 1080;
    platform::Display display(engine, options);
    engine.OpenStartupScene("Themed");
    engine.RunFor(1.0);  // past the prompt's pop-in
    const auto file = out / (std::string("themed-") + name + ".png");
    display.Screenshot(file);
    auto shot = platform::render::DecodePictureFile(file);
    ASSERT_EQ(shot->Width(), 1920);
    // Pixels in screen coordinates (top left); the prompt's backdrop darkens what is under it.
    const Color dim{0.45f, 0.45f, 0.45f, 1};
    // The expected colour beneath the backdrop: a channel of 0.8 becomes 0.36, or 92 as a byte.
    // The panel and the close button lie above the backdrop and are compared undimmed.
    auto under = [&](Color c) { return Color{c.r * dim.r, c.g * dim.g, c.b * dim.b, 1}; };
    ExpectNear(PixelAt(*shot, 100, 1000), under(scheme.ColorOf(ColorGroupType::Background)));
    ExpectNear(PixelAt(*shot, 20, 20), under(scheme.ColorOf(ColorGroupType::Header)));
    ExpectNear(PixelAt(*shot, 960, 300), scheme.ColorOf(ColorGroupType::Header));      // the panel
    ExpectNear(PixelAt(*shot, 820, 700), scheme.ColorOf(ColorGroupType::Navigation));  // close button
  }
  // The screen size is static and shared between tests, so it goes back to the 1280x720 that the
  // UI fixture works with.
  platform::Screen::SetSize(1280, 720);
}
