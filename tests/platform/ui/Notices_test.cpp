/*
 * Pushes notices to the board of the running engine and checks which one shows, how many wait and
 * where the card lies. Time passes only when a test runs the engine.
 */
#include "platform/ui/Notices.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "UiFixture.h"
#include "platform/core/Object.h"
#include "platform/ui/Layout.h"

using namespace platform;

namespace {

class NoticesTest : public testsupport::UiTest {
 protected:
  Notices& Board() { return Notices::Of(Engine()); }
  // The card is the first child of the board's root in the persistent scene.
  Object& Card() {
    for (const auto& root : Engine().Scenes().PersistentScene().Roots())
      if (root->Name() == "Notices") return *root->Children().front();
    throw std::logic_error("no notice board was built");
  }
  void RunSeconds(double seconds) { Engine().RunFor(seconds); }
};

TEST_F(NoticesTest, NoticesQueueInOrder_EachTimesOut_AndRepeatsAreNotQueued) {
  Board().Push("first");
  Board().Push("second");
  Board().Push("first");
  Board().Push("second");
  // The third push repeats the notice on show and the fourth the one waiting, so neither is added.
  EXPECT_EQ(Board().Showing(), "first");
  EXPECT_EQ(Board().Waiting(), 1u);
  EXPECT_TRUE(Card().ActiveInHierarchy());

  RunSeconds(Notices::kShowSeconds - 0.5);
  EXPECT_EQ(Board().Showing(), "first");
  // Goes 0.5 seconds past the end of the first notice, so the second has begun its own time.
  RunSeconds(1);
  EXPECT_EQ(Board().Showing(), "second");
  RunSeconds(Notices::kShowSeconds + 0.5);
  EXPECT_FALSE(Board().IsShowing());
  EXPECT_FALSE(Card().ActiveInHierarchy());
  // Idle again: the board asks the loop for no frames.
  EXPECT_EQ(Engine().NextFrameDue(), Clock::kNothingDue);
}

TEST_F(NoticesTest, ABurstKeepsOnlyTheNewestWaiting) {
  Board().Push("showing");
  for (int i = 0; i < 10; ++i) Board().Push("waiting " + std::to_string(i));
  EXPECT_EQ(Board().Waiting(), Notices::kMaxWaiting);
  Board().Dismiss();
  // The oldest are dropped: a limit of 3 would keep 7, 8 and 9.
  EXPECT_EQ(Board().Showing(), "waiting " + std::to_string(10 - Notices::kMaxWaiting));
}

TEST_F(NoticesTest, ATapOnTheNoticeDismissesIt_ATapElsewhereReachesTheScreen) {
  auto& canvas = MakeCanvas("Screen");
  int below = 0;
  // Covers the whole canvas, so a tap that the card let through would be counted.
  MakeButton("Everywhere", canvas, 0, 0, 1920, 1080, &below);
  Board().Push("first");
  Board().Push("second");

  Tap(Layout::ScreenRect(Card()).Center());
  EXPECT_EQ(below, 0);
  EXPECT_EQ(Board().Showing(), "second");

  Tap({20, 20});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(Board().Showing(), "second");

  EXPECT_TRUE(Board().Dismiss());
  // Nothing was left to dismiss.
  EXPECT_FALSE(Board().Dismiss());
}

TEST_F(NoticesTest, TheNoticeStaysAboveAReservedBottomEdge) {
  Board().Push("over the banner?");
  const Rect free = Layout::ScreenRect(Card());
  Board().ReserveBottom(200);
  const Rect reserved = Layout::ScreenRect(Card());
  // Canvas units, y up from the bottom edge: the card moved up by the reserved height.
  EXPECT_FLOAT_EQ(reserved.y - free.y, 200);
  EXPECT_GE(reserved.y, 200);
}

}  // namespace
