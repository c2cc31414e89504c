/*
 * Matches the new list of graphics against the recorded one and collects the pixels to paint
 * again. Compare writes only the pending list, so the record stays as it was until Commit swaps
 * the two. An unchanged list is matched position by position and never builds the pointer index.
 */
#include "platform/render/DrawnFrame.h"

#include "platform/ui/Graphic.h"

namespace platform::render {
namespace {

bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

bool DrawnFrame::SameLook(const Entry& drawn, const PlacedGraphic& placed) {
  // The clip rectangles count only when both are clipped, so a leftover clip on an unclipped
  // graphic makes no difference.
  return drawn.paintVersion == placed.graphic->PaintVersion() && SameRect(drawn.rect, placed.rect) &&
         drawn.clipped == placed.clipped && (!drawn.clipped || SameRect(drawn.clip, placed.clip));
}

bool DrawnFrame::Compare(const std::vector<PlacedGraphic>& graphics, const Bounds& bounds, DamageRegion& damage) {
  pending_.resize(graphics.size());
  matched_.assign(drawn_.size(), false);
  bool indexed = false;
  bool differs = graphics.size() != drawn_.size();
  // The highest drawn position of the graphics kept in order so far: one found below it
  // was drawn before a graphic it now follows, so their overlap changed order.
  std::size_t orderMark = 0;
  bool anyInOrder = false;
  for (std::size_t i = 0; i < graphics.size(); ++i) {
    const PlacedGraphic& placed = graphics[i];
    Entry& entry = pending_[i];
    std::size_t found = drawn_.size();
    if (i < drawn_.size() && drawn_[i].graphic == placed.graphic) {
      found = i;
    } else {
      if (!indexed) {
        index_.clear();
        for (std::size_t j = 0; j < drawn_.size(); ++j) index_.emplace(drawn_[j].graphic, j);
        indexed = true;
      }
      if (auto it = index_.find(placed.graphic); it != index_.end()) found = it->second;
    }
    // With A B C drawn and B A C now, B sets the mark to 1, A at 0 falls below it and is damaged,
    // and C at 2 is kept.
    bool inOrder = found < drawn_.size() && (!anyInOrder || found > orderMark);
    if (inOrder) {
      orderMark = found;
      anyInOrder = true;
    }
    if (found < drawn_.size()) matched_[found] = true;
    if (inOrder && SameLook(drawn_[found], placed)) {
      // Copying the whole entry carries the old bounds over without calling the callback.
      entry = drawn_[found];
      continue;
    }
    differs = true;
    entry = {placed.graphic, placed.graphic->PaintVersion(), placed.rect, placed.clip, placed.clipped, bounds(placed)};
    damage.Add(entry.bounds);
    if (found < drawn_.size()) damage.Add(drawn_[found].bounds);
  }
  for (std::size_t j = 0; j < drawn_.size(); ++j)
    if (!matched_[j]) {
      differs = true;
      damage.Add(drawn_[j].bounds);
    }
  return differs;
}

}  // namespace platform::render
