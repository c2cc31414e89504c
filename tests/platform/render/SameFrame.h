#pragma once
// For the redraw tests: a frame drawn only where it changed must equal, pixel for pixel,
// the same state drawn whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Display.h"

namespace testsupport {

// Runs one frame (drawn where it changed), reads it, then draws the same state whole and
// compares. `partly`: the change must have been drawn as less than the whole frame.
inline ::testing::AssertionResult DrawsAsWhole(platform::Engine& engine, platform::Display& display,
                                               bool partly = true) {
  const auto drawnBefore = display.FramesDrawn();
  engine.RunFrame();
  if (display.FramesDrawn() == drawnBefore) return ::testing::AssertionFailure() << "the change drew nothing";
  const std::int64_t all = std::int64_t{display.Width()} * display.Height();
  const std::int64_t drawn = display.LastPixelsDrawn();
  const std::vector<std::uint8_t> changed = display.ReadFrame();
  display.InvalidateFrame();
  engine.RunFrame();
  const std::vector<std::uint8_t> whole = display.ReadFrame();
  if (partly && drawn >= all) return ::testing::AssertionFailure() << "the whole frame was drawn again";
  int differing = 0;
  int firstX = -1;
  int firstY = -1;
  for (std::size_t i = 0; i < whole.size(); i += 4)
    if (changed[i] != whole[i] || changed[i + 1] != whole[i + 1] || changed[i + 2] != whole[i + 2]) {
      if (differing++ == 0) {
        firstX = static_cast<int>(i / 4) % display.Width();
        firstY = static_cast<int>(i / 4) / display.Width();
      }
    }
  if (differing == 0) return ::testing::AssertionSuccess() << drawn << " of " << all << " pixels drawn";
  const std::size_t at = (static_cast<std::size_t>(firstY) * display.Width() + firstX) * 4;
  return ::testing::AssertionFailure() << differing << " pixels differ from the whole frame (" << drawn << " of "
                                       << all << " drawn), the first at (" << firstX << ", " << firstY << "): ("
                                       << int(changed[at]) << ", " << int(changed[at + 1]) << ", "
                                       << int(changed[at + 2]) << ") for (" << int(whole[at]) << ", "
                                       << int(whole[at + 1]) << ", " << int(whole[at + 2]) << ")";
}

}  // namespace testsupport
