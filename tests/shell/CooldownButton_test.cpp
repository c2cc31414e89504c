/*
 * Taps a button that holds back clicks for a while after delivering one, and counts what gets
 * through. Two counters watch the same taps: one listens to the filtered click event, the other to
 * the base click event behind it, which sees each tap. Engine time decides whether a tap is
 * delivered, so tests move it by running frames.
 */
#include "shell/CooldownButton.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace {

class CooldownButtonTest : public testsupport::UiTest {
 protected:
  CooldownButtonTest() {
    auto& canvas = MakeCanvas("canvas");
    auto& object = testsupport::MakeChild("button", canvas, 100, 100, 200, 100);
    object.AddComponent<platform::Image>();
    button_ = &object.AddComponent<CooldownButton>();
    button_->onClick().AddListener([this] { ++delivered_; });
    button_->BaseClickEvent().AddListener([this] { ++raw_; });
  }
  void TapButton() { Tap({200, 150}); }
  // Runs frames until the frame time is exactly `seconds` (a whole number of 1/60 s).
  void RunUntilTime(double seconds) {
    while (Engine().Now() < seconds - 1e-9) Engine().RunFrame();
  }

  CooldownButton* button_ = nullptr;
  int delivered_ = 0;
  int raw_ = 0;
};

}  // namespace

TEST_F(CooldownButtonTest, FirstClickAfterCreationIsDelivered) {
  TapButton();
  EXPECT_EQ(delivered_, 1);
}

TEST_F(CooldownButtonTest, ClickAtExactlyTheEndOfTheCooldownIsDeliveredOneFrameBeforeIsNot) {
  // The first click at 1.0 blocks until 1.5. The tap at 89/60, about 1.483, is dropped and does
  // not restart the wait, or the one at 1.5 would be dropped too.
  button_->cooldownTime = 0.5f;
  RunUntilTime(1.0);
  TapButton();
  ASSERT_EQ(delivered_, 1);
  RunUntilTime(89.0 / 60.0);
  TapButton();
  EXPECT_EQ(delivered_, 1) << "ignored just before the cool-down ends";
  RunUntilTime(1.5);
  TapButton();
  EXPECT_EQ(delivered_, 2) << "delivered at exactly the end";
  EXPECT_EQ(raw_, 3) << "listeners of the base click are not cooled down";
}

TEST_F(CooldownButtonTest, TwoTapsInOneFrameDeliverOneClick) {
  // No frame runs between the taps, so both see the same time and the default cool-down swallows
  // the second.
  TapButton();
  TapButton();
  EXPECT_EQ(delivered_, 1);
}

TEST_F(CooldownButtonTest, ZeroCooldownDeliversEveryTap) {
  button_->cooldownTime = 0;
  TapButton();
  TapButton();
  Engine().RunFrame();
  TapButton();
  EXPECT_EQ(delivered_, 3);
}

TEST_F(CooldownButtonTest, ReadingOnClickAgainWiresTheHandlerOnlyOnce) {
  button_->onClick();
  button_->onClick();
  TapButton();
  EXPECT_EQ(delivered_, 1);
  EXPECT_EQ(button_->BaseClickEvent().ListenerCount(), 2u);  // the handler and this test's raw counter
}

TEST_F(CooldownButtonTest, ReplacingTheEventDropsTheOldListeners) {
  int fresh = 0;
  auto replacement = std::make_unique<platform::Event<>>();
  replacement->AddListener([&] { ++fresh; });
  // The replacement takes over behind the existing wiring: the tap still reaches the filter, which
  // now raises the new event.
  button_->SetOnClick(std::move(replacement));
  TapButton();
  EXPECT_EQ(delivered_, 0);
  EXPECT_EQ(fresh, 1);
}
