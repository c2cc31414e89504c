/*
 * Checks that DamageRegion merges changed rectangles into a short, disjoint list without losing
 * any added pixel. One test pins exact merges, the other scatters 40 rectangles.
 */
#include "platform/render/DamageRegion.h"

#include <gtest/gtest.h>

using platform::render::DamageRegion;
using platform::render::Intersection;
using platform::render::PixelRect;

namespace {

bool Disjoint(const DamageRegion& region) {
  const auto& rects = region.Rects();
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      if (!Intersection(rects[i], rects[j]).Empty()) return false;
  return true;
}

TEST(DamageRegionTest, MergesWhatOverlapsOrLiesClose_KeepsWhatLiesApart) {
  DamageRegion region;
  region.Add({10, 10, 100, 40});
  region.Add({});                     // ignored
  region.Add({90, 20, 50, 50});       // overlaps the first
  region.Add({1000, 600, 20, 20});    // far away
  region.Add({143, 10, 20, 20});      // close to the first: a thin gap
  // The first two join to {10, 10, 130, 60}, ending at x 140; the last starts at 143 and widens
  // that to 153. The merged rectangle stands after the far one, so the order is checked too.
  ASSERT_EQ(region.Rects().size(), 2u);
  EXPECT_EQ(region.Rects()[0], (PixelRect{1000, 600, 20, 20}));
  EXPECT_EQ(region.Rects()[1], (PixelRect{10, 10, 153, 60}));
  EXPECT_EQ(region.Area(), 20 * 20 + 153 * 60);
}

// A scatter of small changes ends as a few disjoint rectangles that hold every one.
TEST(DamageRegionTest, ManyScatteredRects_BecomeAFewDisjointOnes) {
  DamageRegion region;
  std::vector<PixelRect> added;
  for (int i = 0; i < 40; ++i) {
    added.push_back({(i * 397) % 1800, (i * 211) % 1000, 12, 9});
    region.Add(added.back());
  }
  EXPECT_LE(region.Rects().size(), DamageRegion::kMaxRects);
  EXPECT_TRUE(Disjoint(region));
  for (const PixelRect& rect : added) {
    std::int64_t covered = 0;
    // Kept rectangles are disjoint, so no pixel counts twice and a sum equal to the rectangle's
    // area means it is wholly covered.
    for (const PixelRect& kept : region.Rects()) covered += Intersection(kept, rect).Area();
    EXPECT_EQ(covered, rect.Area());
  }
}

}  // namespace
