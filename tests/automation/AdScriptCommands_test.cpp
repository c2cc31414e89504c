/*
 * Runs short scripts of "ads" commands through a script driver and checks their effect on the
 * simulated advert SDK of the fixture. RunScript loads a text, which checks its arguments, and
 * then runs it. The tests look at the SDK's state or at the journal of its events, and events may
 * need a frame of the engine before they arrive there.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AdsFixture.h"
#include "automation/AdScriptCommands.h"
#include "automation/ScriptDriver.h"
#include "platform/render/Display.h"

using namespace platform;
using namespace platform::adsdk;

namespace {

class AdScriptCommandsTest : public testsupport::AdsTest {
 protected:
  AdScriptCommandsTest() {
    options_.headless = true;
    options_.vsync = false;
    // The commands must be known before a script is loaded, since loading refuses unknown words.
    AddAdScriptCommands(driver_);
  }
  // Runs `script`; "" when it passed, else what the driver wrote.
  std::string RunScript(const std::string& script) {
    std::ostringstream errors;
    if (!driver_.LoadText(script, "test.script", errors)) return errors.str();
    // The three empty paths stand where file commands would get their folders; the scripts here
    // use no files.
    ScriptContext context{Engine(), display_, {}, {}, {}, out_};
    return driver_.Run(context, errors) == ScriptDriver::kPassed ? "" : errors.str();
  }

  DisplayOptions options_;
  Display display_{Engine(), options_};
  std::ostringstream out_;
  ScriptDriver driver_;
};

TEST_F(AdScriptCommandsTest, Commands_DriveTheSimulatedNetwork) {
  InitSdk();
  EXPECT_EQ(RunScript("ads ready interstitial on\nads ready rewarded on\nads fail-show rewarded on\n"), "");
  EXPECT_TRUE(sdk_.IsInterstitialReady());
  EXPECT_TRUE(sdk_.IsRewardedVideoAvailable());
  sdk_.ShowRewardedVideo();
  // The failed show is reported during a frame, so the journal is read only after one has run.
  Engine().RunFrame();
  EXPECT_EQ(journal_.Names().back(), "RewardedVideoShowFailed");

  EXPECT_EQ(RunScript("ads manual on\n"), "");
  EXPECT_FALSE(sdk_.AutoClose());
  sdk_.ShowInterstitial();
  // One second past the advert's length, when an advert that closes by itself would be gone.
  Engine().RunFor(sdk_.Settings().interstitialSeconds + 1);
  EXPECT_TRUE(sdk_.AdvertOnScreen()) << "a manual advert waits for its close";
  EXPECT_EQ(RunScript("ads close\n"), "");
  EXPECT_EQ(journal_.Names().back(), "InterstitialClosed") << "ads close runs the frame that delivers it";

  EXPECT_EQ(RunScript("ads manual off\nads ready interstitial off\n"), "");
  EXPECT_TRUE(sdk_.AutoClose());
  EXPECT_FALSE(sdk_.IsInterstitialReady());
}

TEST_F(AdScriptCommandsTest, CloseWithoutAnAdvert_FailsTheScript) {
  EXPECT_NE(RunScript("ads close\n").find("no advert is on screen"), std::string::npos);
}

TEST_F(AdScriptCommandsTest, BadArguments_AreRefusedBeforeAnythingRuns) {
  const char* lines[] = {"ads",          "ads ready banner on", "ads ready interstitial yes", "ads fail-show rewarded",
                         "ads manual",   "ads close now",       "ads skip"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    std::string errors = RunScript(std::string("ads ready interstitial on\n") + line + "\n");
    EXPECT_NE(errors.find("test.script:2: ads "), std::string::npos) << errors;
    EXPECT_FALSE(sdk_.IsInterstitialReady()) << "the first line never ran";
  }
}

}  // namespace
