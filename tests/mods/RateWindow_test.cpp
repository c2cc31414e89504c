/*
 * Exercises the rating prompt: the star slider decides whether the rate button is hidden, shown
 * but dead, or live, and a tap on a live one opens the app's store page and completes the wait
 * that ProcessRate returned. Closing completes it too, without opening anything. The fixture's
 * recording opener stands in for the platform's, so the tests can compare exactly what was opened.
 */
#include "mods/RateWindow.h"

#include <gtest/gtest.h>

#include "ModsFixture.h"
#include "platform/core/Object.h"
#include "platform/ui/Slider.h"

using modstest::CountLog;
using modstest::ModsTest;

namespace {

class RateWindowTest : public ModsTest {
 protected:
  RateWindowTest() {
    Open("Rate", SceneLoadMode::Additive);
    WaitForPopIn();
    window_ = SceneUtils::FindComponentIn<RateWindow>(platform::SceneLoader::GetSceneByName("Rate"));
  }
  platform::Object& RateButton() { return Find("Rate", "Canvas/Dialog/RateButton"); }
  platform::Slider& Stars() { return *Find("Rate", "Canvas/Dialog/Stars").GetComponent<platform::Slider>(); }
  // Built from the configured package id, so the expected address follows the app's settings.
  std::string StoreUrl() const { return "market://details?id=" + platform::AppPaths::PackageId(); }

  RateWindow* window_ = nullptr;
};

}  // namespace

TEST_F(RateWindowTest, TheStarsDecideWhetherTheRateButtonShowsAndWorks) {
  ASSERT_NE(window_, nullptr);
  EXPECT_FALSE(RateButton().ActiveSelf()) << "hidden right after start";
  EXPECT_EQ(Stars().GetValue(), 0);
  EXPECT_TRUE(Stars().IsWholeNumbers());

  auto rate = window_->ProcessRate();
  // The button shows from 1 star and works from 4. The rows jump up and down so that each state is
  // also reached from a different one, with 0 hiding the button again after 1 showed it. The last
  // row must stay a working one, since the tap after the loop relies on 4 stars.
  const struct {
    float stars;
    bool shown;
    bool works;
  } table[] = {{2, true, false}, {5, true, true}, {3, true, false}, {1, true, false}, {0, false, false}, {4, true, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.stars);
    Stars().SetValue(row.stars);
    Engine().RunFrame();
    EXPECT_EQ(RateButton().ActiveSelf(), row.shown);
    auto* button = RateButton().GetComponent<platform::Button>();
    EXPECT_EQ(button->Enabled(), row.works);
    // A dead button looks it: the disabled tint, as a non-interactable one shows.
    if (row.shown) {
      // Checks both directions at once: a dead button must have the disabled tint, and a live one
      // must not.
      EXPECT_EQ(button->TargetGraphic()->GetTint() == button->GetColors().disabled, !row.works);
    }
    if (row.shown && !row.works) {
      TapOn("Rate", "Canvas/Dialog/RateButton");  // a dead button: nothing happens
      EXPECT_FALSE(rate.IsDone());
      EXPECT_TRUE(opener_->Opened().empty());
    }
  }
  // At 4 stars the tap rates: exactly the store page of this app, then the prompt is done.
  TapOn("Rate", "Canvas/Dialog/RateButton");
  ASSERT_TRUE(rate.IsDone());
  rate.Result();
  EXPECT_EQ(opener_->Opened(), std::vector<std::string>{StoreUrl()});

  // A later tap is refused in the log; the store page does not open twice.
  TapOn("Rate", "Canvas/Dialog/CloseButton");
  EXPECT_EQ(CountLog("RateWindow: close was refused: the prompt has already been answered"), 1);
  EXPECT_EQ(opener_->Opened().size(), 1u);
}

TEST_F(RateWindowTest, CloseAtAnyStarCountOpensNothing) {
  for (float stars : {0.0f, 2.0f, 5.0f}) {
    SCOPED_TRACE(stars);
    // The same window serves all three rounds: once a prompt is answered, a new ProcessRate call
    // starts another.
    auto rate = window_->ProcessRate();
    Stars().SetValue(stars);
    TapOn("Rate", "Canvas/Dialog/CloseButton");
    ASSERT_TRUE(rate.IsDone());
    rate.Result();
  }
  EXPECT_TRUE(opener_->Opened().empty());
}

TEST_F(RateWindowTest, ATapBeforeProcessRateIsAnErrorInTheLogOnly) {
  // Five stars make the rate button live, so its tap reaches the window and is refused for want of
  // a ProcessRate call, not because the button is dead. The value stays set for the successful tap
  // below.
  Stars().SetValue(5);
  TapOn("Rate", "Canvas/Dialog/CloseButton");
  TapOn("Rate", "Canvas/Dialog/RateButton");
  EXPECT_EQ(CountLog("RateWindow: close came before ProcessRate"), 1);
  EXPECT_EQ(CountLog("RateWindow: rate came before ProcessRate"), 1);
  EXPECT_TRUE(opener_->Opened().empty());
  // The prompt still works once asked.
  auto rate = window_->ProcessRate();
  TapOn("Rate", "Canvas/Dialog/RateButton");
  EXPECT_TRUE(rate.IsDone());
  EXPECT_EQ(opener_->Opened().size(), 1u);
}

TEST_F(RateWindowTest, ItsListenersLeaveWithIt) {
  // Keeps the slider alive past the unload, so that its listener count can still be read.
  auto keep = Find("Rate", "Canvas/Dialog/Stars").GetComponentShared<platform::Slider>();
  auto unload = SceneUtils::UnloadScene("Rate");
  ASSERT_TRUE(Engine().RunUntil([&] { return unload.IsDone(); }, 2.0));
  EXPECT_EQ(keep->onValueChanged().ListenerCount(), 0u);
}
