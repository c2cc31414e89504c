/*
 * Drives the keyboard focus through a small canvas, sending key lists to the handler and checking
 * the focused object and the slider's value after each. The fixture's listener appends each
 * reported value to a list, and both buttons share one click counter, so a test can tell a real
 * change or click from a key that did nothing. No frames are run between keys: the tests expect
 * the effect of a key as soon as it is handled.
 */
#include "platform/ui/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Slider.h"

using namespace platform;

namespace {

// A button above a star slider with a button to its right, in that hierarchy order.
class KeyboardSliderTest : public testsupport::UiTest {
 protected:
  KeyboardSliderTest() {
    auto& canvas = MakeCanvas("Canvas");
    above_ = &MakeButton("Above", canvas, 100, 400, 300, 80, &clicks_).GetObject();
    stars_ = &testsupport::MakeChild("Stars", canvas, 100, 100, 500, 50);
    testsupport::Fill(Object::Create("Track", UiScene(), stars_)).AddComponent<Image>();
    slider_ = &stars_->AddComponent<Slider>();
    // Five whole stars make each arrow press worth exactly 1, which keeps the reported values easy
    // to list.
    slider_->SetMaxValue(5);
    slider_->SetWholeNumbers(true);
    slider_->onValueChanged().AddListener([this](float value) { reported_.push_back(value); });
    next_ = &MakeButton("Next", canvas, 700, 100, 300, 80, &clicks_).GetObject();
  }
  void Keys(std::initializer_list<Key> keys) {
    for (Key key : keys) KeyboardFocus::Of(Engine()).Handle(key, events_);
  }
  Object* Focused() { return KeyboardFocus::Of(Engine()).Focused(); }

  int clicks_ = 0;
  Object* above_;
  Object* stars_;
  Slider* slider_;
  Object* next_;
  std::vector<float> reported_;
};

TEST_F(KeyboardSliderTest, SidewaysArrowsMoveAFocusedSliderAndOtherKeysLeaveIt) {
  Keys({Key::Tab, Key::Tab});
  ASSERT_EQ(Focused(), stars_);
  // Past the maximum nothing more is reported; Left comes back a star.
  Keys({Key::Right, Key::Right, Key::Right, Key::Right, Key::Right, Key::Right, Key::Left});
  EXPECT_EQ(Focused(), stars_);
  EXPECT_FLOAT_EQ(slider_->GetValue(), 4);
  EXPECT_EQ(reported_, (std::vector<float>{1, 2, 3, 4, 5, 4}));
  // Enter is no tap at the slider's centre.
  Keys({Key::Enter, Key::Space});
  EXPECT_FLOAT_EQ(slider_->GetValue(), 4);
  EXPECT_EQ(clicks_, 0);
  Keys({Key::Up});
  EXPECT_EQ(Focused(), above_);
  Keys({Key::Tab, Key::Tab});
  EXPECT_EQ(Focused(), next_);
  // From a button an arrow reaches the slider as it reaches any button.
  Keys({Key::Left});
  EXPECT_EQ(Focused(), stars_);
  Keys({Key::ShiftTab});
  EXPECT_EQ(Focused(), above_);
  // Still the five steps up and the one back: the sixth Right, Enter, Space and the moves of focus
  // reported nothing.
  EXPECT_EQ(reported_.size(), 6u);
}

TEST_F(KeyboardSliderTest, AStepIsOneStarOrATenthOfTheRangeAndStaysInIt) {
  struct Case {
    float min, max;
    bool whole;
    float start;
    int rights;  // negative: presses of Left
    float expected;
  };
  // A tenth of -2..2 is 0.4, so two Lefts from 0 give -0.8. With min 5 and max 0 the range runs
  // downwards: Right still goes towards the maximum, 5 to 4.5. Where a step would overshoot, as
  // 0.95 + 0.1, the value ends on the limit.
  const Case cases[] = {
      {0, 5, true, 2, 2, 4},         {0, 5, true, 1, -3, 0},        {1, 5, true, 5, 1, 5},
      {0, 1, false, 0.5f, 1, 0.6f},  {0, 1, false, 0.95f, 1, 1},    {0, 10, false, 3, -5, 0},
      {-2, 2, false, 0, -2, -0.8f},  {5, 0, false, 5, 1, 4.5f},     {5, 0, true, 2, 2, 0},
  };
  Keys({Key::Tab, Key::Tab});
  ASSERT_EQ(Focused(), stars_);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " from " << c.start
                                    << " by " << c.rights);
    slider_->SetWholeNumbers(c.whole);
    slider_->SetMinValue(c.min);
    slider_->SetMaxValue(c.max);
    slider_->SetValue(c.start);
    // Makes sure the start was taken unchanged by rounding or range, since the expected value
    // counts from it.
    ASSERT_FLOAT_EQ(slider_->GetValue(), c.start);
    for (int i = 0; i < (c.rights < 0 ? -c.rights : c.rights); ++i) Keys({c.rights < 0 ? Key::Left : Key::Right});
    EXPECT_NEAR(slider_->GetValue(), c.expected, 1e-5f);
    EXPECT_EQ(Focused(), stars_);
  }
}

TEST_F(KeyboardSliderTest, ASliderThatCannotBeMovedIsNoStop) {
  Keys({Key::Tab, Key::Tab});
  ASSERT_EQ(Focused(), stars_);
  slider_->SetInteractable(false);
  // The arrow no longer moves it: the focus goes on to a button instead.
  Keys({Key::Right});
  EXPECT_FLOAT_EQ(slider_->GetValue(), 0);
  EXPECT_NE(Focused(), stars_);
  // Three presses are one more than the two buttons left, so the focus has the chance to go past
  // the slider's place in the order.
  for (int i = 0; i < 3; ++i) {
    Keys({Key::Tab});
    EXPECT_NE(Focused(), stars_);
  }
  slider_->SetInteractable(true);
  slider_->SetEnabled(false);
  Keys({Key::Tab, Key::Tab, Key::Tab});
  EXPECT_NE(Focused(), stars_);
  EXPECT_TRUE(reported_.empty());
}

}  // namespace
