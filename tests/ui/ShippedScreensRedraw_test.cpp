// The bundled screens drawn only where they changed, against the same state drawn whole:
// the skins and mods catalogues (a recoloured button, a new title, the grid scrolled under
// its mask) and the loading screen (its bar gliding, its label changing).
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Display.h"
#include "platform/render/SameFrame.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/HelpersFixture.h"

using testsupport::DrawsAsWhole;

namespace {

class ShippedScreensRedrawTest : public HelpersTest {
 protected:
  ShippedScreensRedrawTest() {
    options.headless = true;
    options.vsync = false;
    Engine().Scenes().SetAssetsRoot(ShippedAssets());
  }
  ~ShippedScreensRedrawTest() override { platform::Localization::ClearCache(); }

  platform::Scene& OpenScene(const std::string& name) {
    platform::Scene& scene = *Engine().Scenes().OpenNow(name, platform::LoadSceneMode::Single).Get();
    Engine().RunFrames(2);  // the entries start, the grid lays them out
    return scene;
  }

  platform::DisplayOptions options;
};

TEST_F(ShippedScreensRedrawTest, Catalogues) {
  for (const char* name : {"MainSkins", "Mods"}) {
    SCOPED_TRACE(name);
    platform::Display display(Engine(), options);
    platform::Scene& scene = OpenScene(name);
    Engine().RunFrames(2);
    platform::Object& button =
        Find(scene, std::string(name) == "Mods" ? "Canvas/Header/SkinsButton" : "Canvas/Header/ModsButton");
    button.GetComponent<platform::Image>()->SetColor({0.9f, 0.3f, 0.2f, 1});
    EXPECT_TRUE(DrawsAsWhole(Engine(), display)) << "recolour";
    Find(scene, "Canvas/Header/Title").GetComponent<platform::Text>()->SetText("Something else");
    EXPECT_TRUE(DrawsAsWhole(Engine(), display)) << "title";
    auto& scroll = *Find(scene, "Canvas/Scroll").GetComponent<platform::ScrollView>();
    // Icons scrolled into view are decoded then: the frame they arrive in draws only them,
    // as the whole frame would.
    scroll.SetOffset(400.2f);
    Engine().RunFrame();
    EXPECT_TRUE(DrawsAsWhole(Engine(), display)) << "icons arriving";
    scroll.SetOffset(0);
    Engine().RunFrames(2);
    // The grid holds more than half the screen: scrolled, it is drawn as a whole frame.
    for (float offset : {37.3f, 400.2f}) {
      scroll.SetOffset(offset);
      EXPECT_TRUE(DrawsAsWhole(Engine(), display, false)) << "scrolled to " << offset;
      EXPECT_EQ(display.LastRectsDrawn(), 1u);
    }
  }
}

TEST_F(ShippedScreensRedrawTest, LoadingScreen) {
  platform::Display display(Engine(), options);
  platform::Scene& startup = *Engine().Scenes().OpenNow("Startup", platform::LoadSceneMode::Single).Get();
  // Nothing starts loading: the test moves the bar, and every state is drawn twice alike.
  Find(startup, "Entry").SetActive(false);
  Engine().RunFrames(2);
  platform::Scene& scene = Engine().Scenes().PersistentScene();  // the loading screen stays
  platform::Object& screen = Find(scene, "LoadingScreen");
  screen.GetComponent<platform::Canvas>()->SetEnabled(true);
  Engine().RunFrames(2);
  auto& bar = *Find(scene, "LoadingScreen/Bar").GetComponent<platform::Slider>();
  for (float value : {0.1f, 0.1013f, 0.2371f, 0.9f}) {
    bar.SetValue(value);
    EXPECT_TRUE(DrawsAsWhole(Engine(), display)) << "bar at " << value;
  }
  Find(scene, "LoadingScreen/Label").GetComponent<platform::Text>()->SetText("Loading the catalogue");
  EXPECT_TRUE(DrawsAsWhole(Engine(), display)) << "label";
}

}  // namespace
