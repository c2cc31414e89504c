// Frames drawn only where they changed, against the same state drawn whole, on a small
// screen that holds every way of drawing: a stretched picture under everything, overlapping
// translucent pictures, a tiled picture, labels, a bar's fill, and a grid scrolled under a
// mask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SameFrame.h"
#include "UiFixture.h"
#include "platform/render/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

using namespace platform;
using testsupport::DrawsAsWhole;
using testsupport::Fill;
using testsupport::MakeChild;

namespace {

// A picture whose every pixel differs from its neighbours, translucent in parts, so that
// any difference in how it is scaled or cut shows.
std::shared_ptr<Sprite> Pattern(int width, int height, bool translucent) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      rgba.push_back(static_cast<std::uint8_t>(x * 37 + y * 11));
      rgba.push_back(static_cast<std::uint8_t>(x * 5 + y * 53));
      rgba.push_back(static_cast<std::uint8_t>((x ^ y) * 29));
      rgba.push_back(translucent ? static_cast<std::uint8_t>(80 + (x * 7 + y * 13) % 176) : 255);
    }
  return std::make_shared<Sprite>(std::make_shared<Picture>(width, height, std::move(rgba), "pattern"));
}

DisplayOptions Headless(int width = 1280, int height = 720) {
  DisplayOptions options;
  options.headless = true;
  options.vsync = false;
  options.width = width;
  options.height = height;
  return options;
}

class DamageRedrawTest : public testsupport::UiTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  DamageRedrawTest() {
    Object& canvas = MakeCanvas("Canvas");
    Fill(Object::Create("Background", UiScene(), &canvas)).AddComponent<Image>().SetSprite(Pattern(61, 37, false));
    panel = &MakeChild("Panel", canvas, 100, 100, 800, 500);
    panel->AddComponent<Image>().SetColor({0.2f, 0.5f, 0.8f, 0.5f});
    overlap = &MakeChild("Overlap", canvas, 500.3f, 300.7f, 600, 400).AddComponent<Image>();
    overlap->SetSprite(Pattern(45, 29, true));
    overlap->SetColor({1, 0.8f, 0.6f, 0.7f});
    tiles = &MakeChild("Tiles", canvas, 1000, 620, 700.5f, 300).AddComponent<Image>();
    tiles->SetSprite(Pattern(24, 24, true));
    tiles->SetType(ImageType::Tiled);
    tiles->SetPixelsPerUnitMultiplier(0.7f);
    label = &MakeChild("Label", canvas, 200, 800, 900, 120).AddComponent<Text>();
    label->SetText("Downloading");
    label->SetFontSize(60);
    label->SetColor({1, 1, 0.9f, 0.9f});
    Object& track = MakeChild("Track", canvas, 200, 60, 1500, 30);
    track.AddComponent<Image>().SetColor({0.3f, 0.3f, 0.35f, 1});
    fill = &MakeChild("Fill", track, 0, 0, 100, 30);
    fill->AddComponent<Image>().SetSprite(Pattern(33, 5, false));
    mover = &MakeChild("Mover", canvas, 1500, 300, 150, 150);
    mover->AddComponent<Image>().SetSprite(Pattern(17, 13, true));
    Object& scroll = MakeChild("Scroll", canvas, 1150, 150, 600, 420);
    scroll.AddComponent<Image>().SetColor({0.1f, 0.1f, 0.15f, 0.8f});
    scroll.AddComponent<RectMask>();
    content = &MakeChild("Content", scroll, 0, 0, 600, 420);
    for (int i = 0; i < 12; ++i) {
      Object& entry = MakeChild("Entry" + std::to_string(i), *content, 20 + (i % 3) * 190.0f,
                                300 - (i / 3) * 130.0f, 170, 115);
      entry.AddComponent<Image>().SetSprite(Pattern(29 + i, 23, true));
      MakeChild("Caption", entry, 5, 0, 160, 40).AddComponent<Text>().SetText("Entry " + std::to_string(i));
    }
  }

  // Each change in turn, drawn where it changed and compared with the whole frame.
  void ExpectEachChangeDrawnAsWhole(Display& display);

  Object* panel = nullptr;
  Image* overlap = nullptr;
  Image* tiles = nullptr;
  Text* label = nullptr;
  Object* fill = nullptr;
  Object* mover = nullptr;
  Object* content = nullptr;
};

void DamageRedrawTest::ExpectEachChangeDrawnAsWhole(Display& display) {
  Engine().RunFrames(2);
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"recolour", [&] { overlap->SetColor({0.4f, 1, 0.7f, 0.55f}); }},
      {"label text", [&] { label->SetText("Downloaded"); }},
      {"label running out of its rectangle", [&] {
         label->SetWrapping(false);
         label->SetText("A label far too long for the rectangle it was given, running out of it");
       }},
      {"bar fill", [&] { fill->SetSize({433.37f, fill->Rect().size.y}); }},
      {"bar fill glides on", [&] { fill->SetSize({441.81f, fill->Rect().size.y}); }},
      {"hide", [&] { panel->SetActive(false); }},
      {"show", [&] { panel->SetActive(true); }},
      {"move", [&] {
         const platform::Vec2 at = mover->Rect().position;
         mover->SetPosition({at.x - 213.3f, at.y + 17.1f});
       }},
      {"scroll under the mask", [&] { content->SetPosition({content->Rect().position.x, content->Rect().position.y + 37.4f}); }},
      {"scroll on", [&] { content->SetPosition({content->Rect().position.x, content->Rect().position.y + 3.3f}); }},
      {"tile size", [&] { tiles->SetPixelsPerUnitMultiplier(1.3f); }},
      {"tile tint", [&] { tiles->SetTint({0.5f, 0.9f, 1, 0.8f}); }},
      {"translucent over translucent", [&] {
         Object& moved = overlap->GetObject();
         moved.SetPosition({moved.Rect().position.x - 250.6f, moved.Rect().position.y});
       }},
      {"no sprite", [&] { overlap->SetSprite(nullptr); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    EXPECT_TRUE(DrawsAsWhole(Engine(), display));
  }
}

TEST_P(DamageRedrawTest, EachChangeDrawnWhereItChanged_EqualsTheWholeFrame) {
  Display display(Engine(), Headless(GetParam().first, GetParam().second));
  ExpectEachChangeDrawnAsWhole(display);
}

// A window draws into a frame of its own that it keeps; runs under Xvfb in CI (see
// tests/app/extra.cmake), skipped where no display server is. Under emulation the window
// is drawn by Mesa's softpipe, which gives a scissored copy's pixels one step apart from
// the whole frame's here and there (and takes minutes): it is skipped there.
TEST_P(DamageRedrawTest, Window_EachChangeDrawnWhereItChanged_EqualsTheWholeFrame) {
  if (!Display::HasDisplayServer()) GTEST_SKIP() << "no DISPLAY or WAYLAND_DISPLAY";
  if (GetParam().first != 1280) GTEST_SKIP() << "one window size is enough";
  if (const char* driver = std::getenv("GALLIUM_DRIVER"); driver && std::string(driver) == "softpipe")
    GTEST_SKIP() << "softpipe does not cut copies exactly";
  DisplayOptions options = Headless(GetParam().first, GetParam().second);
  options.headless = false;
  Display window(Engine(), options);
  ASSERT_FALSE(window.IsHeadless()) << "the window did not open";
  ExpectEachChangeDrawnAsWhole(window);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DamageRedrawTest, ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}),
                         [](const auto& size) {
                           return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

}  // namespace
