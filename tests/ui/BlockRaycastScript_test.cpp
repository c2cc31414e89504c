#include "ui/BlockRaycastScript.h"

#include <gtest/gtest.h>

#include "HelpersFixture.h"
#include "platform/ui/Image.h"

using platform::Object;

class BlockRaycastScriptTest : public HelpersTest {};

// A click on a region inside a button goes up to the button unless the region catches it.
TEST_F(BlockRaycastScriptTest, Catcher_KeepsAClickFromTheButtonBelowIt) {
  for (bool catcher : {false, true}) {
    SCOPED_TRACE(catcher ? "with the catcher" : "without");
    Object& canvas = MakeCanvas(catcher ? "WithCatcher" : "Without");
    int clicks = 0;
    platform::Button& button = MakeButton("Button", canvas, 100, 100, 600, 400, &clicks);
    Object& region = testsupport::MakeChild("Region", button.GetObject(), 0, 0, 300, 400);
    region.AddComponent<platform::Image>().SetColor({0, 0, 0, 0});
    if (catcher) region.AddComponent<BlockRaycastScript>();
    Tap({200, 300});  // on the region
    EXPECT_EQ(clicks, catcher ? 0 : 1);
    Tap({600, 300});  // on the button beside it
    EXPECT_EQ(clicks, catcher ? 1 : 2);
    canvas.SetActive(false);
  }
}
