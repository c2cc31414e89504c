#pragma once
// RecyclingGrid: a grid that shows a long list of items with a few entry objects. It sits on
// the content object of a ScrollView, beside a GridLayout. The object's children are the
// entry pool (made inactive by the scene, all alike); the grid shows only the rows in view
// plus `marginRows` above and below, binding a pool entry to each shown item and hiding the
// rest. As the content scrolls, entries that leave the rows are bound to the items that come
// in. The GridLayout lays the object out as for every item, so the scroll bar's range, the
// fling and the wheel behave as over the whole list.
//
// What an item is belongs to the app: an IGridBinder component on the same object binds an
// entry to an item number and names the entry. The list of item numbers can be replaced at
// any time (a filtered or sorted view of the same catalogue).
//
// The grid is visited only in frames in which the tree changed (the content moved, the
// screen turned), never every frame. Authored fields: marginRows.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace platform {

class GridLayout;
class Object;
class ScrollView;

// The app's side of a RecyclingGrid, implemented by a component on the grid's object.
class IGridBinder {
 public:
  // Shows `item` on `entry` (one of the pool) as if the entry had just started with it: its
  // pictures, texts and listeners are the item's, and nothing of what it showed before
  // stays. Answers false when the item cannot be shown (the reason logged): the grid then
  // leaves it out of its list.
  virtual bool BindEntry(Object& entry, std::size_t item) = 0;
  // `entry` is hidden and shows no item until it is bound again.
  virtual void ReleaseEntry(Object& /*entry*/) {}
  // The object name of an entry while it shows `item` (scripts and dumps find it by it).
  virtual std::string EntryName(std::size_t item) const = 0;

 protected:
  ~IGridBinder() = default;
};

class RecyclingGrid : public Component {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Replaces the items shown with `items` (the binder's item numbers, in the order shown),
  // scrolls back to the top and binds the entries in view anew. Throws MissingObject once
  // destroyed.
  void SetItems(std::vector<std::size_t> items);
  // The items shown, in order.
  const std::vector<std::size_t>& Items() const noexcept { return items_; }

  // The position in Items() of the first item whose entry name is `name`, or npos.
  std::size_t FindByName(std::string_view name) const;
  // Scrolls, as little as it takes, until the item at `position` shows wholly (its top at
  // the viewport's top when it is taller), binds it and answers its entry; null for a
  // position past the end or when the grid has no scroll view.
  Object* ShowPosition(std::size_t position);
  // The entry that shows the item at `position` now, or null.
  Object* EntryAt(std::size_t position) const;
  // The position whose item `entry` shows now, or npos.
  std::size_t PositionOf(const Object& entry) const;
  // Whether the item named `name` was left out because its entry could not be bound.
  bool LeftOut(std::string_view name) const { return leftOut_.contains(name); }
  // The pool's size.
  std::size_t PoolSize() const noexcept { return slots_.size(); }

  // Binds what the scroll offset shows now (it runs by itself when the tree changed).
  void Refresh();

  // The grid that holds `entry` in its pool, or null.
  static RecyclingGrid* Holding(const Object& entry);

  static void DescribeFields(FieldList<RecyclingGrid>& f);

 protected:
  void Awake() override;
  void Update() override { Refresh(); }
  void OnDestroy() override;

 private:
  struct Slot {
    std::weak_ptr<Object> entry;
    std::size_t position = npos;
    std::string poolName;  // the name it has while it shows nothing
  };
  struct Window {
    std::size_t first = 0;
    std::size_t end = 0;
    bool operator==(const Window&) const = default;
  };
  // The positions the viewport shows now, with the margin, at most as many as the pool.
  Window Visible(const GridLayout& layout, const ScrollView& scroll) const;
  // Binds the positions of `window` that no entry shows yet; false when an item was left
  // out (the list is one shorter: the caller measures again and goes on).
  bool Fill(Window window, IGridBinder& binder);
  void Release(Slot& slot, IGridBinder* binder);
  void ReleaseAll();
  // Lays the layout out as for every item, each entry in its item's cell.
  void Place(GridLayout& layout);
  ScrollView* Scroll() const;

  int marginRows_ = 1;

  std::vector<std::size_t> items_;
  std::set<std::string, std::less<>> leftOut_;
  std::vector<Slot> slots_;
  Window shown_;
  int columns_ = 0;
  bool dirty_ = true;
  bool reportedShort_ = false;
};

}  // namespace platform
