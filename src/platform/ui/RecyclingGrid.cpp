/*
 * Keeps a small pool of entry objects bound to the part of a long item list that is in view.
 * Changes end in Refresh, which measures the window of positions, has Fill release the entries
 * outside it and bind idle ones to the gaps, and has Place tell the GridLayout which cell each
 * entry takes. A slot's position indexes items_, with npos meaning idle, so the two must change
 * together. dirty_ forces a pass even when the window is the one already shown.
 */
#include "platform/ui/RecyclingGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"

namespace platform {

// The pool is fixed here: children added later get no slot. Each slot remembers the child's own
// name so that Release can give it back. The first Refresh has no items unless SetItems ran
// before, and then just hides the children.
void RecyclingGrid::Awake() {
  for (const auto& child : GetObject().Children()) slots_.push_back({child, npos, child->Name()});
  SetUpdatesOnTreeChanges(true);
  dirty_ = true;
  Refresh();
}

// The layout holds a callback into this grid, so it is cleared unless the layout went first.
void RecyclingGrid::OnDestroy() {
  if (auto* layout = GetComponent<GridLayout>(); layout && !layout->IsDestroyed()) layout->ClearVirtualCells();
}

// Null unless the scroll view around the parent has this very object as its content. Refresh then
// takes the whole list as its window.
ScrollView* RecyclingGrid::Scroll() const {
  Object* parent = GetObject().Parent();
  if (!parent) return nullptr;
  ScrollView* scroll = ScrollView::Around(*parent);
  return scroll && scroll->Content() == &GetObject() ? scroll : nullptr;
}

void RecyclingGrid::SetItems(std::vector<std::size_t> items) {
  CheckAlive();
  // Before the list is replaced, because slot positions refer to the old one. Releasing also makes
  // Fill bind anew where the window stays the same.
  ReleaseAll();
  items_ = std::move(items);
  dirty_ = true;
  if (auto* scroll = Scroll()) scroll->SetOffset(0);
  Refresh();
}

std::size_t RecyclingGrid::FindByName(std::string_view name) const {
  auto* binder = GetComponent<IGridBinder>();
  if (!binder) return npos;
  for (std::size_t position = 0; position < items_.size(); ++position)
    if (binder->EntryName(items_[position]) == name) return position;
  return npos;
}

Object* RecyclingGrid::EntryAt(std::size_t position) const {
  // Idle slots hold npos, so without this check one of them would match.
  if (position == npos) return nullptr;
  for (const Slot& slot : slots_)
    if (slot.position == position)
      if (auto entry = slot.entry.lock(); entry && !entry->IsDestroyed()) return entry.get();
  return nullptr;
}

std::size_t RecyclingGrid::PositionOf(const Object& entry) const {
  for (const Slot& slot : slots_)
    if (slot.entry.lock().get() == &entry) return slot.position;
  return npos;
}

// Idle pool entries count too, unlike in PositionOf, which answers npos for them.
RecyclingGrid* RecyclingGrid::Holding(const Object& entry) {
  Object* parent = entry.Parent();
  auto* grid = parent ? parent->GetComponent<RecyclingGrid>() : nullptr;
  if (!grid || grid->IsDestroyed()) return nullptr;
  for (const Slot& slot : grid->slots_)
    if (slot.entry.lock().get() == &entry) return grid;
  return nullptr;
}

Object* RecyclingGrid::ShowPosition(std::size_t position) {
  CheckAlive();
  // Brings columns_ and the list up to date before the row is worked out from them.
  Refresh();
  auto* layout = GetComponent<GridLayout>();
  ScrollView* scroll = Scroll();
  if (position >= items_.size() || !layout || !scroll) return nullptr;
  // With 4 columns, position 10 is in row 2. A top padding of 8 and a pitch of 100 put its top at
  // 208, and a 90 high cell ends at 298, so a 300 high view at offset 0 need not scroll.
  const auto row = static_cast<float>(position / static_cast<std::size_t>(std::max(columns_, 1)));
  const float top = layout->GetPadding().top + row * layout->RowPitch();
  const float height = std::max(layout->GetCellSize().y, 0.0f);
  const float view = Layout::PlacementOf(scroll->Viewport()).local.height;
  const float offset = scroll->GetOffset();
  if (top < offset || height > view)
    scroll->SetOffset(top);
  else if (top + height > offset + view)
    scroll->SetOffset(top + height - view);
  Refresh();
  return EntryAt(position);
}

// With 4 columns, a pitch of 100, no padding, offset 250, a 300 high view and one margin row, the
// rows in view are 2 to 5. The margin makes them 1 to 6, so the window is positions 4 up to, but
// not including, 28, cut to the length of the list.
RecyclingGrid::Window RecyclingGrid::Visible(const GridLayout& layout, const ScrollView& scroll) const {
  const float pitch = layout.RowPitch();
  const auto columns = static_cast<std::size_t>(std::max(columns_, 1));
  const float view = Layout::PlacementOf(scroll.Viewport()).local.height;
  const float from = scroll.GetOffset() - layout.GetPadding().top;
  // A pitch of zero or a y that is not finite gives row 0, as neither could be divided by or
  // converted to an integer.
  const auto rowAt = [&](float y) -> std::ptrdiff_t {
    return pitch > 0 && std::isfinite(y) ? static_cast<std::ptrdiff_t>(std::floor(y / pitch)) : 0;
  };
  const std::ptrdiff_t margin = std::max(marginRows_, 0);
  const auto firstRow = static_cast<std::size_t>(std::max<std::ptrdiff_t>(rowAt(from) - margin, 0));
  const auto lastRow = static_cast<std::size_t>(std::max<std::ptrdiff_t>(rowAt(from + view) + margin, 0));
  Window window;
  window.first = std::min(firstRow * columns, items_.size());
  window.end = std::min((lastRow + 1) * columns, items_.size());
  return window;
}

// Leaves the entry active: Fill may bind it again in the same pass, and hides it at the end if
// not. An exception from the binder is logged and goes no further, so the remaining slots are
// still handled.
void RecyclingGrid::Release(Slot& slot, IGridBinder* binder) {
  if (slot.position == npos) return;
  slot.position = npos;
  auto entry = slot.entry.lock();
  if (!entry || entry->IsDestroyed()) return;
  // A hidden entry must not answer to the name of an item it no longer shows.
  entry->SetName(slot.poolName);
  if (!binder) return;
  try {
    binder->ReleaseEntry(*entry);
  } catch (...) {
    log::UnhandledCurrent();
  }
}

void RecyclingGrid::ReleaseAll() {
  auto* binder = GetComponent<IGridBinder>();
  for (Slot& slot : slots_) Release(slot, binder);
}

bool RecyclingGrid::Fill(Window window, IGridBinder& binder) {
  for (Slot& slot : slots_)
    if (slot.position != npos && (slot.position < window.first || slot.position >= window.end)) Release(slot, &binder);
  // Indexed from window.first. The loop above has released the slots outside the window, so the
  // positions left fit this vector.
  std::vector<bool> held(window.end - window.first, false);
  for (const Slot& slot : slots_)
    if (slot.position != npos) held[slot.position - window.first] = true;
  auto freeSlot = slots_.begin();
  for (std::size_t position = window.first; position < window.end; ++position) {
    if (held[position - window.first]) continue;
    // The search goes on from the last slot used, since those before it are taken or their objects
    // are gone.
    freeSlot = std::find_if(freeSlot, slots_.end(), [](const Slot& slot) {
      auto entry = slot.entry.lock();
      return slot.position == npos && entry && !entry->IsDestroyed();
    });
    if (freeSlot == slots_.end()) break;
    std::shared_ptr<Object> entry = freeSlot->entry.lock();
    const std::size_t item = items_[position];
    bool bound = false;
    try {
      bound = binder.BindEntry(*entry, item);
    } catch (...) {
      log::UnhandledCurrent();
    }
    if (!bound) {
      // Left out: the items after it move up a position, their entries kept.
      leftOut_.insert(binder.EntryName(item));
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
      // If position 5 is left out, the entry showing position 6 now shows position 5, which is the
      // same item.
      for (Slot& slot : slots_)
        if (slot.position != npos && slot.position > position) --slot.position;
      return false;
    }
    entry->SetName(binder.EntryName(item));
    freeSlot->position = position;
    // Activated only once bound and named, so the entry does not wake up showing an earlier item.
    if (!entry->ActiveSelf()) entry->SetActive(true);
  }
  for (Slot& slot : slots_)
    if (auto entry = slot.entry.lock(); slot.position == npos && entry && !entry->IsDestroyed() && entry->ActiveSelf())
      entry->SetActive(false);
  return true;
}

void RecyclingGrid::Place(GridLayout& layout) {
  // Held weakly, so that the layout's callback neither keeps the grid alive nor reaches a
  // destroyed one. Entries that show nothing are given cell 0.
  std::weak_ptr<Component> self = weak_from_this();
  layout.SetVirtualCells(items_.size(), [self](const Object& entry) -> std::size_t {
    auto grid = std::static_pointer_cast<RecyclingGrid>(self.lock());
    const std::size_t position = grid ? grid->PositionOf(entry) : npos;
    return position == npos ? 0 : position;
  });
}

void RecyclingGrid::Refresh() {
  // An early return leaves dirty_ set, so the work waits for the next Refresh.
  if (IsDestroyed() || !IsActiveAndEnabled() || slots_.empty()) return;
  auto* layout = GetComponent<GridLayout>();
  auto* binder = GetComponent<IGridBinder>();
  ScrollView* scroll = Scroll();
  if (!layout || !binder) return;
  const Rect parent =
      GetObject().Parent() ? Layout::PlacementOf(*GetObject().Parent()).local : Layout::CanvasRoot().local;
  const int columns = layout->ColumnsFor(GetObject().Rect().Resolve(parent).width);
  // A new column count moves the cells even if the window stays equal, so it needs a full pass.
  if (columns != columns_) {
    columns_ = columns;
    dirty_ = true;
  }
  // Each pass that leaves an item out shortens the list, so this ends.
  for (;;) {
    if (dirty_) Place(*layout);  // sized for every item first, so the offset's range is right
    Window window = scroll ? Visible(*layout, *scroll) : Window{0, items_.size()};
    if (window.end - window.first > slots_.size()) {
      if (!reportedShort_)
        log::Warning("the grid \"" + GetObject().Path() + "\" shows " + std::to_string(window.end - window.first) +
                     " entries at once but holds " + std::to_string(slots_.size()) + "; the rest stay empty");
      reportedShort_ = true;
      // With a pool of 12, a window of 4 to 28 is cut to 4 to 16.
      window.end = window.first + slots_.size();
    }
    // Scrolling within the same rows ends here, with nothing bound or laid out.
    if (!dirty_ && window == shown_) return;
    if (!Fill(window, *binder)) {
      dirty_ = true;
      continue;
    }
    shown_ = window;
    dirty_ = false;
    // Again after Fill, as the entries now hold other positions.
    Place(*layout);
    return;
  }
}

void RecyclingGrid::DescribeFields(FieldList<RecyclingGrid>& f) { f.Field("marginRows", &RecyclingGrid::marginRows_); }

}  // namespace platform
