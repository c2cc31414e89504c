#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Shot.h"
#include "UiFixture.h"
#include "platform/base/Errors.h"
#include "platform/render/Display.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"

using namespace platform;
using testsupport::Near;
using testsupport::Rgb;
using testsupport::Shot;

namespace {

DisplayOptions Options(bool headless) {
  DisplayOptions options;
  options.headless = headless;
  options.vsync = false;
  return options;
}

constexpr Rgb kBackground{26, 31, 51};
constexpr Rect kTitle{80, 920, 1760, 120};

class DisplayTest : public testsupport::UiTest {
 protected:
  DisplayTest() {
    RegisterUiComponents();
    Engine().Scenes().SetAssetsRoot(testsupport::UiAssets());
    Engine().OpenStartupScene();
  }
  Object& Find(const std::string& path) {
    Object* object = nullptr;
    for (Object* root : Engine().Scenes().GetSceneByName("Startup").RootObjects()) object = root;
    std::string rest = path;
    while (object && !rest.empty()) {
      auto slash = rest.find('/');
      object = object->FindChild(rest.substr(0, slash));
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    if (!object) throw MissingObject(path);
    return *object;
  }
  std::filesystem::path ShotFile(const std::string& name) const { return Assets().Path() / name; }
};

// The things every frame of the test scene must show, wherever it was drawn.
void ExpectTestScene(const Shot& shot) {
  EXPECT_EQ(shot.Pixels().Width(), 1280);
  EXPECT_EQ(shot.Pixels().Height(), 720);
  EXPECT_TRUE(Near(shot.AtCanvas(1900, 1060), kBackground));
  EXPECT_TRUE(Near(shot.AtCanvas(140, 220), {230, 115, 38}));  // the button's corner, untinted
  // Tiled: 32-pixel checks of 8 pixels at a multiplier of 0.5 make 16-unit squares from the
  // lower-left corner; the last column and row are cut.
  EXPECT_TRUE(Near(shot.AtCanvas(124, 524), {235, 235, 225}, 12));
  EXPECT_TRUE(Near(shot.AtCanvas(144, 524), {40, 160, 170}, 12));
  EXPECT_TRUE(Near(shot.AtCanvas(124, 540 + 4), {40, 160, 170}, 12));
  // The cut corner tile shows the lower-left part of a whole tile, not a squeezed tile.
  EXPECT_TRUE(Near(shot.AtCanvas(716, 816), shot.AtCanvas(140, 560), 12));
  // Slider at 3 of 0..5: fill to 60 %, the knob at the end of the fill.
  EXPECT_TRUE(Near(shot.AtCanvas(1000, 280), {77, 204, 102}));
  EXPECT_TRUE(Near(shot.AtCanvas(1600, 280), {89, 89, 102}));
  EXPECT_TRUE(Near(shot.AtCanvas(1416, 280), {255, 255, 255}, 12));
  EXPECT_TRUE(Near(shot.AtCanvas(990, 670), {240, 140, 40}, 20));  // the icon's middle
  EXPECT_GT(shot.CountDifferent(kTitle, kBackground), 2000);       // the title's glyphs
  EXPECT_GT(shot.CountDifferent({1260, 520, 540, 300}, kBackground), 2000);
}

TEST_F(DisplayTest, Headless_DrawsTheTestScene) {
  Display display(Engine(), Options(true));
  EXPECT_TRUE(display.IsHeadless());
  Engine().RunFrames(3);
  display.Screenshot(ShotFile("headless.png"));
  ExpectTestScene(Shot(ShotFile("headless.png")));
  EXPECT_FALSE(log::Contains("labels will not show"));
}

TEST_F(DisplayTest, Headless_TextIsDrawnOncePerChange) {
  Display display(Engine(), Options(true));
  Engine().RunFrames(30);
  EXPECT_EQ(display.TextRenderCount(), 3u);  // three labels in the scene
  Text& title = *Find("Title").GetComponent<Text>();
  title.SetText("Changed");
  title.SetColor({1, 0, 0, 1});
  Engine().RunFrames(30);
  EXPECT_EQ(display.TextRenderCount(), 4u);
  title.SetColor({0, 1, 0, 1});
  Engine().RunFrames(5);
  EXPECT_EQ(display.TextRenderCount(), 4u);
  display.Screenshot(ShotFile("green.png"));
  Shot shot(ShotFile("green.png"));
  EXPECT_GT(shot.CountDifferent(kTitle, kBackground), 500);
}

TEST_F(DisplayTest, UnchangedFramesAreNotDrawnAgain) {
  Display display(Engine(), Options(true));
  Engine().RunFrames(10);
  EXPECT_EQ(display.FramesDrawn(), 1u);
  Find("Icon").GetComponent<Image>()->SetColor({1, 1, 1, 0.5f});
  Engine().RunFrames(10);
  EXPECT_EQ(display.FramesDrawn(), 2u);
  Find("Slider").GetComponent<Slider>()->SetValue(1);  // moves the fill and the handle
  Find("Note").SetActive(false);
  Engine().RunFrames(10);
  EXPECT_EQ(display.FramesDrawn(), 3u);
}

// Nothing changing, a frame neither collects the draw list nor draws; a widget's own
// change redraws without collecting, a change of the tree collects once, a move updates
// the list once.
TEST_F(DisplayTest, IdleFramesCollectNothingAndDrawNothing) {
  Display display(Engine(), Options(true));
  Engine().RunFrames(5);
  const auto rebuilds = DrawOrder::Rebuilds();
  const auto drawn = display.FramesDrawn();
  Engine().RunFrames(20);
  EXPECT_EQ(DrawOrder::Rebuilds(), rebuilds);
  EXPECT_EQ(display.FramesDrawn(), drawn);
  Find("Icon").GetComponent<Image>()->SetColor({1, 0, 0, 1});
  Engine().RunFrames(3);
  EXPECT_EQ(DrawOrder::Rebuilds(), rebuilds);
  EXPECT_EQ(display.FramesDrawn(), drawn + 1);
  Find("Note").SetActive(false);
  Engine().RunFrames(3);
  EXPECT_EQ(DrawOrder::Rebuilds(), rebuilds + 1);
  EXPECT_EQ(display.FramesDrawn(), drawn + 2);
  Object& icon = Find("Icon");
  const auto updates = DrawOrder::Updates();
  icon.SetPosition({icon.Rect().position.x + 10, icon.Rect().position.y});
  Engine().RunFrames(3);
  EXPECT_EQ(DrawOrder::Rebuilds(), rebuilds + 1);  // moved: placed again, not collected
  EXPECT_EQ(DrawOrder::Updates(), updates + 1);
  EXPECT_EQ(display.FramesDrawn(), drawn + 3);
}

// The display knows no widget type: each change below reaches it only through what the
// widget reports of its own content, and each draws exactly one new frame.
TEST_F(DisplayTest, EachChangeAWidgetReports_DrawsOneNewFrame) {
  Display display(Engine(), Options(true));
  Engine().RunFrames(5);
  Image& icon = *Find("Icon").GetComponent<Image>();
  Image& tiles = *Find("Tiles").GetComponent<Image>();
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"label text", [&] { Find("Title").GetComponent<Text>()->SetText("Changed"); }},
      {"label alignment", [&] { Find("Note").GetComponent<Text>()->SetAlignment(TextAlignment::UpperRight); }},
      {"sprite", [&] { icon.SetSprite(tiles.GetSprite()); }},
      {"no sprite", [&] { icon.SetSprite(nullptr); }},
      {"tile size", [&] { tiles.SetPixelsPerUnitMultiplier(2); }},
      {"drawing mode", [&] { tiles.SetType(ImageType::Simple); }},
      {"aspect", [&] { tiles.SetPreserveAspect(true); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    const auto before = display.FramesDrawn();
    change();
    Engine().RunFrames(3);
    EXPECT_EQ(display.FramesDrawn(), before + 1);
  }
}

TEST_F(DisplayTest, Headless_TapThroughDisplayClicksButton) {
  Display display(Engine(), Options(true));
  int clicks = 0;
  Find("Button").GetComponent<Button>()->onClick().AddListener([&] { ++clicks; });
  display.Events().QueuePress({360, 280});
  display.Events().QueueRelease({360, 280});
  Engine().RunFrame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(DisplayTest, MissingFont_OneMessageAndLabelsDrawNothing) {
  DisplayOptions options = Options(true);
  options.fontFile = "/nonexistent/font.ttf";
  Display display(Engine(), options);
  Engine().RunFrames(5);
  display.Screenshot(ShotFile("nofont.png"));
  Shot shot(ShotFile("nofont.png"));
  EXPECT_EQ(shot.CountDifferent(kTitle, kBackground), 0);
  EXPECT_TRUE(Near(shot.AtCanvas(1000, 280), {77, 204, 102}));  // the rest still draws
  int messages = 0;
  for (const auto& line : log::Captured()) messages += line.text.find("labels will not show") != std::string::npos;
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(log::Contains("/nonexistent/font.ttf"));
}

TEST_F(DisplayTest, Screenshot_UnwritableFileIsAClearError) {
  Display display(Engine(), Options(true));
  try {
    display.Screenshot(Assets().Path() / "no-such-folder" / "shot.png");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-folder/shot.png"), std::string::npos) << error.what();
  }
}

TEST_F(DisplayTest, ResizedHeadlessTargetKeepsTheAspect) {
  DisplayOptions options = Options(true);
  options.width = options.height = 960;
  Display display(Engine(), options);
  EXPECT_EQ(Screen::Width(), 960);
  EXPECT_FLOAT_EQ(Screen::CanvasSize().y, 1920);  // taller than the reference
  Engine().RunFrame();
  display.Screenshot(ShotFile("square.png"));
  Shot shot(ShotFile("square.png"));
  EXPECT_EQ(shot.Pixels().Height(), 960);
}

// Without a display server a window cannot open; the display says so once and goes on
// headless.
TEST_F(DisplayTest, WindowThatCannotOpen_FallsBackToHeadless) {
  struct SavedEnv {
    std::string name;
    std::optional<std::string> value;
    explicit SavedEnv(std::string n) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) value = v;
      unsetenv(name.c_str());
    }
    ~SavedEnv() {
      if (value) setenv(name.c_str(), value->c_str(), 1);
    }
  } display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  Display fallback(Engine(), Options(false));
  EXPECT_TRUE(fallback.IsHeadless());
  EXPECT_TRUE(log::Contains("could not open a window"));
  Engine().RunFrame();
}

// Runs under Xvfb in CI (see tests/app/extra.cmake); skipped where no display server is.
TEST_F(DisplayTest, Window_DrawsTheSameAsHeadless) {
  if (!Display::HasDisplayServer()) GTEST_SKIP() << "no DISPLAY or WAYLAND_DISPLAY";
  {
    Display headless(Engine(), Options(true));
    Engine().RunFrames(2);
    headless.Screenshot(ShotFile("headless.png"));
  }
  Display window(Engine(), Options(false));
  ASSERT_FALSE(window.IsHeadless()) << "the window did not open";
  ASSERT_EQ(window.Width(), 1280);
  Engine().RunFrames(2);
  window.Screenshot(ShotFile("window.png"));
  if (const char* keep = std::getenv("MODSHELF_KEEP_SHOTS")) {
    std::filesystem::copy_file(ShotFile("window.png"), std::filesystem::path(keep) / "window.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(ShotFile("headless.png"), std::filesystem::path(keep) / "headless.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  Shot windowShot(ShotFile("window.png"));
  Shot headlessShot(ShotFile("headless.png"));
  ExpectTestScene(windowShot);
  double difference = 0;
  const auto& a = windowShot.Pixels().Pixels();
  const auto& b = headlessShot.Pixels().Pixels();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) difference += std::abs(int(a[i]) - int(b[i]));
  EXPECT_LT(difference / static_cast<double>(a.size()), 0.25) << "mean difference per channel";
}

TEST_F(DisplayTest, TextFieldsMeasureWithTheLabelsFont_AndAHeadlessClipboardStaysInProcess) {
  TextInput& input = TextInput::Of(Engine());
  input.WriteClipboard("before");
  {
    Display display(Engine(), Options(true));
    // The font's own widths, not the estimate's: four W are much wider than four i.
    EXPECT_GT(input.Measure("WWWW", 40), 2 * input.Measure("iiii", 40));
    EXPECT_EQ(input.ReadClipboard(), "before");
    input.WriteClipboard("during");
    input.StartEntry({100, 100, 600, 80});
    EXPECT_TRUE(input.IsEntryOn());
  }
  // Gone with the display: the estimate, and the same in-process clipboard.
  EXPECT_FLOAT_EQ(input.Measure("WWWW", 40), 80);
  EXPECT_EQ(input.ReadClipboard(), "during");
  input.StopEntry();
}

TEST_F(DisplayTest, Window_TextFieldsUseTheWindowsClipboard) {
  if (!Display::HasDisplayServer()) GTEST_SKIP() << "no DISPLAY or WAYLAND_DISPLAY";
  Display window(Engine(), Options(false));
  ASSERT_FALSE(window.IsHeadless()) << "the window did not open";
  TextInput& input = TextInput::Of(Engine());
  input.WriteClipboard("Größe \xF0\x9F\x99\x82");
  EXPECT_EQ(input.ReadClipboard(), "Größe \xF0\x9F\x99\x82");
  input.StartEntry({100, 100, 600, 80});
  Engine().RunFrames(2);
  input.StopEntry();
}

}  // namespace
