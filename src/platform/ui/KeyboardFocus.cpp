/*
 * Moves a keyboard focus among the buttons, sliders and text fields of the topmost scene and draws
 * a ring around the focused one. A key goes first to the field being edited, and if that declines
 * it, the key moves the focus, presses or scrolls. Follow then brings everything into line: it
 * drops a focus that is no longer valid, starts or ends editing and places the ring. It also runs
 * late in each frame, so the ring keeps up with widgets that move by themselves. Inside a
 * recycling grid the focus belongs to an item's position, since entries are reused.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecyclingGrid.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

namespace platform {
namespace {

constexpr Color kRingColor{1.0f, 0.78f, 0.1f, 1};
constexpr float kRingWidth = 6;
constexpr float kRingGap = 6;

// Walks the loaded scenes from the last one back. The persistent scene is passed over, so the
// ring's own scene does not count as the topmost one.
Scene* TopmostScene(Engine& engine) {
  auto scenes = engine.Scenes().LoadedScenes();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
    if (Scene* scene = it->Get(); scene && !scene->IsPersistent()) return scene;
  return nullptr;
}

// The slider the keyboard can move on `object`, else null.
Slider* MovableSlider(Object& object) {
  auto* slider = object.GetComponent<Slider>();
  return slider && slider->IsActiveAndEnabled() && slider->IsInteractable() ? slider : nullptr;
}

bool CanPress(const Object& object) {
  const auto* button = object.GetComponent<Button>();
  return button && button->IsActiveAndEnabled() && button->IsInteractable();
}

// The text field on `object` that can edit now, else null.
TextField* EditableField(Object& object) {
  auto* field = object.GetComponent<TextField>();
  return field && field->IsActiveAndEnabled() && field->IsInteractable() ? field : nullptr;
}

bool CanFocus(Object& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return false;
  // One scrolled out of view counts: focusing it scrolls it into view.
  return (CanPress(object) || MovableSlider(object) || EditableField(object)) &&
         (DrawOrder::IsShown(object) || ScrollView::Around(object));
}

// A null `inner` is within nothing, so a press that hit no object counts as outside the field.
bool IsWithin(const Object* inner, const Object& outer) {
  for (const Object* o = inner; o; o = o->Parent())
    if (o == &outer) return true;
  return false;
}

// Goes depth first with a parent before its children, which makes the result the Tab order. An
// inactive object or one about to be destroyed cuts off its whole subtree.
void Collect(Object& object, std::vector<Object*>& out) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
  if (CanFocus(object)) out.push_back(&object);
  // A recycling grid's entries go in the order of the items they show.
  std::vector<Object*> children;
  for (const auto& child : object.Children()) children.push_back(child.get());
  if (const auto* grid = object.GetComponent<RecyclingGrid>())
    std::stable_sort(children.begin(), children.end(),
                     [grid](Object* a, Object* b) { return grid->PositionOf(*a) < grid->PositionOf(*b); });
  for (Object* child : children) Collect(*child, out);
}

// The recycling grid entry that holds `object` (or is it), or null.
Object* GridEntryOf(Object& object, RecyclingGrid** grid = nullptr) {
  for (Object* at = &object; at; at = at->Parent())
    if (RecyclingGrid* holding = RecyclingGrid::Holding(*at)) {
      if (grid) *grid = holding;
      return at;
    }
  return nullptr;
}

// The first (or last) focusable one inside `entry`, or null.
Object* FocusableIn(Object* entry, bool last) {
  if (!entry) return nullptr;
  std::vector<Object*> inside;
  Collect(*entry, inside);
  if (inside.empty()) return nullptr;
  return last ? inside.back() : inside.front();
}

std::vector<Object*> Candidates(Engine& engine) {
  std::vector<Object*> out;
  if (Scene* scene = TopmostScene(engine))
    for (const auto& root : scene->Roots()) Collect(*root, out);
  return out;
}

// A disabled scroll view is passed over, but the search still goes on among its children.
ScrollView* FirstScrollView(Object& object) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (auto* view = object.GetComponent<ScrollView>(); view && view->IsActiveAndEnabled()) return view;
  for (const auto& child : object.Children())
    if (auto* view = FirstScrollView(*child)) return view;
  return nullptr;
}

Object& Strip(Scene& scene, Object& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size) {
  Object& strip = Object::Create(name, scene, &parent);
  RectTransform rect = strip.Rect();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.position = {0, 0};
  rect.size = size;
  strip.SetRect(rect);
  auto& image = strip.AddComponent<Image>();
  image.SetColor(kRingColor);
  // The ring lies over the widgets, so its strips must not take the pointer hits meant for what is
  // below.
  image.SetRaycastTarget(false);
  return strip;
}

}  // namespace

KeyboardFocus& KeyboardFocus::Of(Engine& engine) {
  return engine.GetServices().GetOrAdd<KeyboardFocus>([&engine] { return std::make_shared<KeyboardFocus>(engine); });
}

KeyboardFocus::KeyboardFocus(Engine& engine) : engine_(engine) {
  // Runs in the frames that run anyway and asks for none: the ring follows what moves.
  engine_.AddHook(FramePhase::Late, [this] { Follow(); }, [] { return Clock::kNothingDue; });
}

Object* KeyboardFocus::Focused() const { return focused_.TryGet(); }

TextField* KeyboardFocus::EditingField() const {
  TextField* field = editing_.TryGet();
  return field && field->IsEditing() ? field : nullptr;
}

// Does nothing for null, for an object that can't take the focus now or for one outside the
// topmost scene; the old focus then stays.
void KeyboardFocus::Focus(Object* object) {
  if (!object || !CanFocus(*object) || &object->GetScene() != TopmostScene(engine_)) return;
  SetFocus(*object);
  // Scrolling comes before Follow, because Follow reads the object's place on screen to set the
  // ring.
  if (auto* view = ScrollView::Around(*object)) view->ScrollIntoView(*object);
  Follow();
}

void KeyboardFocus::Unfocus() {
  focused_ = Ref<Object>();
  focusedEntry_ = Ref<Object>();
  Follow();
}

void KeyboardFocus::HandleText(const EventSystem::TextEvent& text) {
  // Brings the editing field up to date first, so text doesn't go to a field that has just lost
  // the focus or been disabled.
  Follow();
  TextField* field = EditingField();
  if (!field) return;
  if (text.composing) field->SetComposition(text.text, text.caret);
  else field->Insert(text.text);
}

// A press outside the field being edited ends the editing by dropping the focus. With no field in
// edit a press leaves the focus alone.
void KeyboardFocus::HandlePress(const Object* hit) {
  TextField* field = EditingField();
  if (field && !IsWithin(hit, field->GetObject())) Unfocus();
}

void KeyboardFocus::Handle(Key key, EventSystem& events) {
  Follow();
  // The field may decline a key, such as one it has no use for, and then the key works as it would
  // without a field.
  if (TextField* field = EditingField(); field && field->HandleKey(key)) {
    Follow();
    return;
  }
  switch (key) {
    // Editing keys with no field to edit.
    case Key::Backspace:
    case Key::Delete:
    case Key::Paste: break;
    case Key::Enter:
    case Key::Space: Press(events); break;
    case Key::PageUp:
    case Key::PageDown:
    case Key::Home:
    case Key::End: Scroll(key); break;
    case Key::Left:
    case Key::Right:
      // On a slider the sideways arrows are its own; Tab and the other arrows leave it.
      if (Object* focused = focused_.TryGet();
          focused && CanFocus(*focused) && &focused->GetScene() == TopmostScene(engine_))
        if (Slider* slider = MovableSlider(*focused)) {
          slider->Step(key == Key::Right ? 1 : -1);
          break;
        }
      Move(key);
      break;
    default: Move(key); break;
  }
  Follow();
}

// Picks the next object from a list gathered afresh for each key, since the tree may have changed
// in between. Tab follows the list and wraps round; arrows go by position on screen and stop at
// the edge.
void KeyboardFocus::Move(Key key) {
  const std::vector<Object*> candidates = Candidates(engine_);
  if (candidates.empty()) {
    focused_ = Ref<Object>();
    focusedEntry_ = Ref<Object>();
    return;
  }
  Object* current = focused_.TryGet();
  // The list's size stands for "not in the list": Tab then starts at the first candidate,
  // Shift+Tab at the last, and an arrow at the first.
  std::size_t at = candidates.size();
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i] == current) at = i;
  Object* next = nullptr;
  if (key == Key::Tab || key == Key::ShiftTab) {
    const bool forward = key == Key::Tab;
    if (forward)
      next = candidates[at == candidates.size() ? 0 : (at + 1) % candidates.size()];
    else
      next = candidates[at == candidates.size() ? candidates.size() - 1 : (at + candidates.size() - 1) % candidates.size()];
    // Through a recycling grid item by item, also past the rows it holds entries for now.
    RecyclingGrid* grid = nullptr;
    bool stepped = false;
    if (Object* entry = current ? GridEntryOf(*current, &grid) : nullptr) {
      const std::size_t position = grid->PositionOf(*entry);
      // Going back from position 0 wraps to the largest value, which fails the size test below, so
      // Tab leaves the grid there. An entry without a position is ruled out by its own test.
      const std::size_t target = forward ? position + 1 : position - 1;
      if (position != RecyclingGrid::npos && target < grid->Items().size())
        if (Object* inside = FocusableIn(grid->ShowPosition(target), !forward)) next = inside, stepped = true;
    }
    // Into a grid (or round within it): at its first item going forward, its last going back.
    if (Object* entered = stepped ? nullptr : GridEntryOf(*next, &grid); entered && !grid->Items().empty()) {
      const std::size_t target = forward ? 0 : grid->Items().size() - 1;
      // If the entry found already shows the wanted item, the candidate chosen from the list
      // stands.
      if (grid->PositionOf(*entered) != target)
        if (Object* inside = FocusableIn(grid->ShowPosition(target), !forward)) next = inside;
    }
  } else if (at == candidates.size()) {
    next = candidates.front();
  } else {
    // The nearest in the arrow's direction, a step off its line counting double (canvas
    // units, y up).
    const Vec2 from = Layout::ScreenRect(*current).Center();
    float best = std::numeric_limits<float>::infinity();
    for (Object* candidate : candidates) {
      if (candidate == current) continue;
      const Vec2 to = Layout::ScreenRect(*candidate).Center();
      const float dx = to.x - from.x, dy = to.y - from.y;
      float along = 0, across = 0;
      switch (key) {
        case Key::Right: along = dx, across = dy; break;
        case Key::Left: along = -dx, across = dy; break;
        case Key::Up: along = dy, across = dx; break;
        default: along = -dy, across = dx; break;
      }
      // Leaves out whatever is level with the focus or behind it.
      if (along < 1) continue;
      // For the right arrow, a widget 100 across on the same line scores 100, while one 60 across
      // and 30 up scores 60 + 2 * 30 = 120 and loses. On a tie the earlier in Tab order wins.
      const float score = along + 2 * std::fabs(across);
      if (score < best) best = score, next = candidate;
    }
    // Nothing lies that way, so the focus stays where it is.
    if (!next) return;
  }
  SetFocus(*next);
  if (auto* view = ScrollView::Around(*next)) view->ScrollIntoView(*next);
}

// Records the entry and its position along with the object, so that FollowItem can later tell
// whether the entry has been given to another item. Outside a grid the entry reference is cleared,
// which turns that check off.
void KeyboardFocus::SetFocus(Object& object) {
  focused_ = object;
  RecyclingGrid* grid = nullptr;
  Object* entry = GridEntryOf(object, &grid);
  focusedEntry_ = entry ? Ref<Object>(*entry) : Ref<Object>();
  focusedPosition_ = entry ? grid->PositionOf(*entry) : RecyclingGrid::npos;
}

// Keeps the focus on an item while entries are recycled. If the focus was on position 4 and its
// entry now shows 12, the focus goes to the first focusable widget of the entry showing 4. With no
// such entry, or once the grid no longer holds the old one, the focus is dropped.
void KeyboardFocus::FollowItem() {
  Object* entry = focusedEntry_.TryGet();
  if (!entry) return;
  RecyclingGrid* grid = RecyclingGrid::Holding(*entry);
  if (grid && grid->PositionOf(*entry) == focusedPosition_) return;
  // The entry shows another item now: the focus stays with its item while that has an entry.
  Object* moved = grid ? FocusableIn(grid->EntryAt(focusedPosition_), false) : nullptr;
  if (moved) {
    SetFocus(*moved);
  } else {
    focused_ = Ref<Object>();
    focusedEntry_ = Ref<Object>();
  }
}

// Scrolls the view around the focused object, or else the first enabled one in the topmost scene.
// A page is the height of the viewport on screen.
void KeyboardFocus::Scroll(Key key) {
  ScrollView* view = nullptr;
  if (Object* focused = focused_.TryGet()) view = ScrollView::Around(*focused);
  if (!view)
    if (Scene* scene = TopmostScene(engine_))
      for (const auto& root : scene->Roots())
        if ((view = FirstScrollView(*root))) break;
  if (!view) return;
  const float page = Layout::ScreenRect(view->Viewport()).height;
  switch (key) {
    case Key::PageUp: view->SetOffset(view->GetOffset() - page); break;
    case Key::PageDown: view->SetOffset(view->GetOffset() + page); break;
    case Key::Home: view->SetOffset(0); break;
    default: view->SetOffset(view->MaxOffset()); break;
  }
}

// Plays a press and release at the widget's centre through the event system, so a key takes the
// same path as the pointer. It is refused while the real pointer is held, as the two presses would
// mix.
void KeyboardFocus::Press(EventSystem& events) {
  Object* focused = focused_.TryGet();
  if (!focused || !CanFocus(*focused) || !CanPress(*focused) || events.PointerHeld()) return;
  if (auto* view = ScrollView::Around(*focused)) view->ScrollIntoView(*focused);
  // Read after the scrolling above, which may have moved the widget.
  const Vec2 at = Layout::ScreenRect(*focused).Center();
  events.Press(at);
  events.Release(at);
  events.Leave();
}

// Builds the ring at first need and again if it has been destroyed. The four strips are anchored
// to the edges of one parent, so Follow has to size that parent alone. A strip's zero size along
// its edge means that it spans the full length.
void KeyboardFocus::BuildRing() {
  if (ring_.IsAlive()) return;
  Scene& scene = engine_.Scenes().PersistentScene();
  Object& root = Object::Create("FocusRing", scene);
  root.AddComponent<Canvas>().SetSortOrder(kSortOrder);
  Object& ring = Object::Create("Ring", scene, &root);
  Strip(scene, ring, "Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, kRingWidth});
  Strip(scene, ring, "Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, kRingWidth});
  Strip(scene, ring, "Left", {0, 0}, {0, 1}, {0, 0.5f}, {kRingWidth, 0});
  Strip(scene, ring, "Right", {1, 0}, {1, 1}, {1, 0.5f}, {kRingWidth, 0});
  ring_ = ring;
}

void KeyboardFocus::Follow() {
  // Comes first because it may hand the focus to another object, which the checks below must then
  // look at.
  FollowItem();
  Object* focused = focused_.TryGet();
  if (focused && (!CanFocus(*focused) || &focused->GetScene() != TopmostScene(engine_))) {
    focused_ = Ref<Object>();
    focusedEntry_ = Ref<Object>();
    focused = nullptr;
  }
  // Called with null too, so losing the focus also ends the editing.
  SyncEditing(focused);
  if (!focused) {
    if (auto* ring = ring_.TryGet(); ring && ring->ActiveSelf()) ring->SetActive(false);
    return;
  }
  BuildRing();
  Object& ring = *ring_;
  const Rect at = Layout::ScreenRect(*focused);
  // The ring lies outside the widget by gap plus width, 12 on each side: a widget at (100, 100) of
  // 200 x 50 gets a ring at (88, 88) of 224 x 74.
  const Vec2 position{at.x - kRingGap - kRingWidth, at.y - kRingGap - kRingWidth};
  const Vec2 size{at.width + 2 * (kRingGap + kRingWidth), at.height + 2 * (kRingGap + kRingWidth)};
  const RectTransform& now = std::as_const(ring).Rect();
  // Only a real move writes: a write counts as a change of the tree, which asks for a frame.
  if (ring.ActiveSelf() && now.position == position && now.size == size) return;
  RectTransform rect = now;
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0, 0};
  rect.position = position;
  rect.size = size;
  ring.SetRect(rect);
  ring.SetActive(true);
}

void KeyboardFocus::SyncEditing(Object* focused) {
  TextField* now = focused ? EditableField(*focused) : nullptr;
  TextField* was = editing_.TryGet();
  if (was == now) return;
  // Stored before the calls below, so if one of them leads back here the fields already match and
  // nothing is done twice. The old field stops editing before the new one starts.
  editing_ = now;
  if (was) was->SetEditing(false);
  if (now) now->SetEditing(true);
}

// Connects the event system's keys, text and presses to the focus. Each handler looks up the
// current engine when called, so it follows a change of engine and does nothing without one.
void InstallKeyboardFocus(EventSystem& events) {
  events.SetKeyHandler([&events](Key key) {
    if (Engine::HasCurrent()) KeyboardFocus::Of(Engine::Current()).Handle(key, events);
  });
  events.SetTextHandler([](const EventSystem::TextEvent& text) {
    if (Engine::HasCurrent()) KeyboardFocus::Of(Engine::Current()).HandleText(text);
  });
  events.SetPressWatcher([](Object* hit) {
    if (Engine::HasCurrent()) KeyboardFocus::Of(Engine::Current()).HandlePress(hit);
  });
}

// Names must match exactly, in lower case: "Tab" gives none.
std::optional<Key> KeyFromName(std::string_view name) {
  static constexpr struct {
    std::string_view name;
    Key key;
  } kNames[] = {{"tab", Key::Tab},         {"shift-tab", Key::ShiftTab}, {"up", Key::Up},
                {"down", Key::Down},       {"left", Key::Left},          {"right", Key::Right},
                {"enter", Key::Enter},     {"space", Key::Space},        {"pageup", Key::PageUp},
                {"pagedown", Key::PageDown}, {"home", Key::Home},        {"end", Key::End},
                {"backspace", Key::Backspace}, {"delete", Key::Delete},   {"paste", Key::Paste}};
  for (const auto& entry : kNames)
    if (entry.name == name) return entry.key;
  return std::nullopt;
}

}  // namespace platform
