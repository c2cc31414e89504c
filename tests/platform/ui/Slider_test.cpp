/*
 * Drives one slider on a canvas through its setters and through simulated pointer input, then
 * compares the resulting value with what its change event reported. The fixture builds the slider
 * and records each report in order, so a test can check the sequence of changes as well as the
 * final value. Numbers pass through clamping to the range and, in whole-number mode, rounding; a
 * report is expected only when the constrained result differs from the previous value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Slider.h"

using namespace platform;

namespace {

class SliderTest : public testsupport::UiTest {
 protected:
  SliderTest() {
    auto& canvas = MakeCanvas("Canvas");
    // The track starts at x = 100 and is 500 wide, so a pointer at 100 + 500 * f stands for the
    // fraction f of the range. The pointer test relies on these numbers.
    auto& object = testsupport::MakeChild("Stars", canvas, 100, 100, 500, 50);
    testsupport::Fill(Object::Create("Track", UiScene(), &object)).AddComponent<Image>();
    slider_ = &object.AddComponent<Slider>();
    slider_->onValueChanged().AddListener([this](float value) { reported_.push_back(value); });
  }
  Slider* slider_;
  std::vector<float> reported_;
};

TEST_F(SliderTest, SetValue_ClampsAndSnaps) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1},   {0, 1, false, -3, 0},
      {0, 5, true, 2.4f, 2},       {0, 5, true, 2.5f, 3},    {0, 5, true, 7.2f, 5},
      {0, 5, true, -0.6f, 0},      {1, 3, true, 0.2f, 1},    {-2, 2, false, -1.5f, -1.5f},
  };
  // One slider serves all the cases, so range and mode must be set again before each value. Halves
  // round up here: 2.5 gives 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
    slider_->SetWholeNumbers(c.whole);
    slider_->SetMinValue(c.min);
    slider_->SetMaxValue(c.max);
    slider_->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider_->GetValue(), c.expected);
  }
}

TEST_F(SliderTest, ReportsOnlyRealChanges) {
  slider_->SetMaxValue(5);
  slider_->SetWholeNumbers(true);
  slider_->SetValue(3);
  slider_->SetValue(3);     // the same value
  slider_->SetValue(3.2f);  // snaps to the same value
  slider_->SetValue(9);     // clamps to 5
  slider_->SetValue(12);    // clamps to 5 again
  EXPECT_EQ(reported_, (std::vector<float>{3, 5}));
}

TEST_F(SliderTest, ValueSetWithoutListenerReportsNothingLater) {
  slider_->onValueChanged().RemoveAllListeners();
  slider_->SetWholeNumbers(true);
  slider_->SetMaxValue(5);
  slider_->SetValue(0);
  slider_->SetValue(2);
  slider_->onValueChanged().AddListener([this](float value) { reported_.push_back(value); });
  // The value became 2 while nobody listened. Setting 2 again is no change, so the new listener
  // hears nothing until 4 arrives.
  slider_->SetValue(2);
  EXPECT_TRUE(reported_.empty());
  slider_->SetValue(4);
  EXPECT_EQ(reported_, std::vector<float>{4});
}

TEST_F(SliderTest, NewRangeOrModeConstrainsTheValueAgain) {
  slider_->SetMaxValue(10);
  slider_->SetValue(7.6f);
  // Each constraint applies at once and is reported: 7.6 rounds to 8, then the new maximum cuts 8
  // to 4.
  slider_->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider_->GetValue(), 8);
  slider_->SetMaxValue(4);
  EXPECT_FLOAT_EQ(slider_->GetValue(), 4);
  EXPECT_EQ(reported_, (std::vector<float>{7.6f, 8, 4}));
  slider_->SetMinValue(4);  // an empty range: the fraction is 0, not a division by zero
  EXPECT_FLOAT_EQ(slider_->GetNormalizedValue(), 0);
}

TEST_F(SliderTest, PointerSetsTheValueByClickAndDrag) {
  slider_->SetMaxValue(5);
  slider_->SetWholeNumbers(true);
  Tap({100 + 500 * 0.62f, 125});  // click on the track: 3.1 rounds to 3
  EXPECT_FLOAT_EQ(slider_->GetValue(), 3);
  // A press alone already sets the value: 0.1 of 5 is 0.5, which rounds to 1. The moves then give
  // 3.95, rounded to 4, and a position past the end, clamped to 5.
  events_.Press({100 + 500 * 0.1f, 125});
  events_.Move({100 + 500 * 0.79f, 125});
  events_.Move({900, 300});  // beyond the end, off the slider
  events_.Release({900, 300});
  EXPECT_FLOAT_EQ(slider_->GetValue(), 5);
  EXPECT_EQ(reported_, (std::vector<float>{3, 1, 4, 5}));

  slider_->SetInteractable(false);
  // This tap would mean 0.1, rounded to 0, if the slider still took input.
  Tap({110, 125});
  EXPECT_FLOAT_EQ(slider_->GetValue(), 5);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  auto& fill = Object::Create("Fill", UiScene(), &slider_->GetObject());
  auto& handle = Object::Create("Handle", UiScene(), &slider_->GetObject());
  slider_->SetMaxValue(4);
  slider_->SetFillRect(&fill);
  slider_->SetHandleRect(&handle);
  slider_->SetValue(1);
  // The fill stretches from the start to the fraction 1 / 4, while both handle anchors sit on that
  // fraction.
  EXPECT_EQ(fill.Rect().anchorMin.x, 0);
  EXPECT_FLOAT_EQ(fill.Rect().anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(handle.Rect().anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(handle.Rect().anchorMax.x, 0.25f);
}

}  // namespace
