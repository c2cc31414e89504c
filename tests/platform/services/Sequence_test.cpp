/*
 * Checks that a tween followed by a callback runs in step with hand-driven frames, and that
 * destroying its target ends it early.
 */
#include "platform/services/Sequence.h"

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "support/EngineFixture.h"

namespace {

using platform::Object;
using platform::Sequence;
using platform::Vec3;

class SequenceTest : public testsupport::EngineTest {};

TEST_F(SequenceTest, ScaleThenCallback_EasesOutToOne_AndCallsBackOnceAtTheEnd) {
  Object& element = Object::Create("element");
  element.SetScale({0, 0, 0});
  int calls = 0;
  Sequence::Create(element)->AppendScale(element, {1, 1, 1}, 0.5f).AppendCallback([&] { ++calls; });

  // At 60 frames a second 15 frames are 0.25 s, so out-quad gives 1 - (1 - 0.5)^2 = 0.75.
  Engine().RunFrames(15);  // a quarter second: half the tween
  EXPECT_NEAR(element.Rect().scale.x, 0.75f, 1e-4) << "out-quad at half time";
  EXPECT_EQ(calls, 0);
  // After 29 of 30 frames the scale is about 0.9989, still short of the end.
  Engine().RunFrames(14);
  EXPECT_LT(element.Rect().scale.x, 1.0f);
  EXPECT_EQ(calls, 0);
  Engine().RunFrame();  // 0.5 s
  EXPECT_EQ(element.Rect().scale, (Vec3{1, 1, 1}));
  EXPECT_EQ(calls, 1);
  Engine().RunFrames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(element.Rect().scale, (Vec3{1, 1, 1}));
}

TEST_F(SequenceTest, DestroyedTarget_StopsTheSequenceWithoutCallingBack) {
  Object& element = Object::Create("element");
  element.SetScale({0, 0, 0});
  int calls = 0;
  auto sequence = Sequence::Create(element);
  sequence->AppendScale(element, {1, 1, 1}, 0.5f).AppendCallback([&] { ++calls; });
  Engine().RunFrames(10);
  element.Destroy();
  // Sixty frames run well past the 0.5 s end, so a surviving callback would have fired.
  Engine().RunFrames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(sequence->IsPlaying());
  EXPECT_FALSE(sequence->IsComplete());
}

}  // namespace
