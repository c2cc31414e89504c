/*
 * Checks that a PopUpElement grows its object from nothing to full size and keeps its button dead
 * until the growth is over. OpenPrompt writes and opens a scene with a panel and a button whose
 * clicks are counted. Each test then advances the engine's time and looks at the scale, the button
 * or the log. The growth begins in the first frame, so a test that measures time runs one frame
 * first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HelpersFixture.h"
#include "platform/base/Log.h"
#include "platform/services/Ease.h"
#include "platform/ui/Layout.h"

using platform::Object;

class PopUpElementTest : public HelpersTest {
 protected:
  // A panel that pops in over `seconds` (the default when negative), holding its button.
  platform::Scene& OpenPrompt(float seconds) {
    // A negative duration leaves the field out of the JSON, so the component's own default
    // applies; zero would be written out as a real value.
    const std::string duration = seconds < 0 ? "" : R"(, "_animationDuration": )" + std::to_string(seconds);
    WriteScene("Prompt", R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"id": "panel", "name": "Panel", "rect": {"size": [800, 600]},
        "components": [{"type": "Image"},
                       {"type": "PopUpElement", "_button": {"ref": "ok", "component": "Button"})" +
                             duration + R"(}],
        "children": [{"id": "ok", "name": "Ok", "rect": {"size": [300, 100]},
                      "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]})");
    auto& scene = Open("Prompt");
    Find(scene, "Canvas/Panel/Ok").GetComponent<platform::Button>()->onClick().AddListener([this] { ++clicks_; });
    return scene;
  }
  // The button's rectangle is worked out anew at each tap, so the tap lands on the button however
  // far the panel has grown.
  void TapOk(platform::Scene& scene) { Tap(platform::Layout::ScreenRect(Find(scene, "Canvas/Panel/Ok")).Center()); }
  int clicks_ = 0;
};

TEST_F(PopUpElementTest, DuringTheGrowth_TapsAreIgnored_RightAfterIt_Accepted) {
  auto& scene = OpenPrompt(-1);  // the default 2.5 s
  Object& panel = Find(scene, "Canvas/Panel");
  auto& ok = *Find(scene, "Canvas/Panel/Ok").GetComponent<platform::Button>();
  Engine().RunFrame();
  EXPECT_FALSE(ok.IsInteractable());
  Engine().RunFor(2.4);  // nearly grown: the button is under the pointer, and still dead
  EXPECT_GT(panel.Rect().scale.x, 0.99f);
  TapOk(scene);
  EXPECT_EQ(clicks_, 0);
  // Together with the 2.4 s before it this makes 2.52 s, just past the default 2.5 s.
  Engine().RunFor(0.12);
  EXPECT_EQ(panel.Rect().scale.x, 1.0f);
  EXPECT_TRUE(ok.IsInteractable());
  TapOk(scene);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(PopUpElementTest, Scale_StartsAtZero_AndFollowsTheDefaultEase) {
  auto& scene = OpenPrompt(1.0f);
  Object& panel = Find(scene, "Canvas/Panel");
  // Start runs in the first frame and sets the scale to nothing on all three axes.
  Engine().RunFrame();
  // The clock is read after the first frame because the growth starts there; the time before it
  // would shift the expected curve.
  const double start = Engine().Now();
  EXPECT_LT(panel.Rect().scale.x, 0.05f);
  for (int frame = 1; frame <= 60; ++frame) {
    Engine().RunFrame();
    // Samples frames 15, 30, 45 and 60. The growth lasts one second, so the elapsed seconds serve
    // directly as the ease's input from 0 to 1.
    if (frame % 15 != 0) continue;
    const float t = static_cast<float>(Engine().Now() - start);
    const float want = platform::Evaluate(platform::kDefaultEase, t);
    SCOPED_TRACE(frame);
    EXPECT_NEAR(panel.Rect().scale.x, want, 0.04f);
    EXPECT_EQ(panel.Rect().scale.x, panel.Rect().scale.y);
    EXPECT_EQ(panel.Rect().scale.x, panel.Rect().scale.z);
  }
  // A few frames beyond the end make sure the growth is over, and the scale must then be exactly
  // 1, not merely close.
  Engine().RunFrames(3);
  EXPECT_EQ(panel.Rect().scale.x, 1.0f);
}

TEST_F(PopUpElementTest, WithoutAButton_LogsAnError_AndStillGrows) {
  WriteScene("Loose", R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"id": "panel", "name": "Panel", "components": [{"type": "PopUpElement", "_animationDuration": 0.2}]}]}]})");
  auto& scene = Open("Loose");
  // Well past the authored 0.2 s, so the growth has ended although there is no button to revive.
  Engine().RunFor(0.5);
  EXPECT_TRUE(platform::log::Contains("PopUpElement on Loose/Canvas/Panel has no _button"));
  EXPECT_EQ(Find(scene, "Canvas/Panel").Rect().scale.x, 1.0f);
}
