/*
 * Turns queued input into calls on the components under the pointer, one batch per input phase.
 * Pointer input first finds the topmost object again through the kept draw list, then offers the
 * event to that object's handlers and on up its parents. Whoever takes a press is remembered until
 * the release, which decides between ending a slider press, ending a scroll drag and clicking.
 * Objects and components are remembered by weak reference, so each use has to lock them and cope
 * with their being gone. State handlers are told last, once the input has settled.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDragHandler.h"
#include "platform/ui/IScrollHandler.h"
#include "platform/ui/PointerEventData.h"

namespace platform {
namespace {

// A state of the engine's context: a nested engine starts from the enclosing one's.
struct CurrentSystem {
  EventSystem* system = nullptr;
};
// Returns a reference into the engine's context, so the constructor and destructor can replace the
// current system through it.
EventSystem*& CurrentOf(Engine& engine) { return engine.Context().State<CurrentSystem>().system; }

// An object counts as within itself, and a null `inner` is within nothing, so callers may pass a
// target that has expired.
bool IsWithin(const Object* inner, const Object& outer) {
  for (const Object* o = inner; o; o = o->Parent())
    if (o == &outer) return true;
  return false;
}

// The live, active and enabled components of `object` that implement I, in order. The list
// is a copy: handlers may add or remove components.
template <class I>
std::vector<std::pair<std::shared_ptr<Component>, I*>> HandlersOn(const Object& object) {
  std::vector<std::pair<std::shared_ptr<Component>, I*>> handlers;
  for (const auto& component : object.Components())
    if (auto* handler = dynamic_cast<I*>(component.get())) handlers.emplace_back(component, handler);
  return handlers;
}

// Offers an event to the handlers of I on `target` and then on each parent in turn, each
// live, active and enabled one with `offer`, which may throw (that is logged). Stops once
// `taken()` answers true after an offer, and says whether it did. The chain is held: a
// handler may destroy or deactivate anything above it.
template <class I, class Offer, class Taken>
bool OfferUpwards(Object& target, Offer offer, Taken taken) {
  std::vector<std::shared_ptr<Object>> chain;
  for (Object* o = &target; o; o = o->Parent()) chain.push_back(o->shared_from_this());
  for (const auto& object : chain)
    for (auto& [component, handler] : HandlersOn<I>(*object)) {
      // Asked at the moment of each offer, because an earlier handler may have switched this one
      // off after the list was copied.
      if (!component->IsActiveAndEnabled()) continue;
      try {
        offer(*component, *handler);
      } catch (...) {
        log::UnhandledCurrent();
      }
      // Reached after a throw as well, so an event that was marked taken before the exception
      // still stops here.
      if (taken()) return true;
    }
  return false;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), previous_(CurrentOf(engine)) {
  hook_ = engine_.AddHook(
      FramePhase::Input, [this] { OnInputPhase(); }, [this] { return HasWork() ? 0.0 : Clock::kNothingDue; });
  CurrentOf(engine_) = this;
}

// Besides queued input, a tree change since the last hit test is work, since another object may
// now lie under a resting pointer. With no pointer present such a change cannot alter the hover.
bool EventSystem::HasWork() const {
  return !queue_.empty() || (present_ && TreeChanges::Version() != hoverVersion_);
}

EventSystem::~EventSystem() {
  // The hook's callbacks capture `this`, so they must leave the engine before the object goes.
  engine_.RemoveHook(hook_);
  if (EventSystem*& current = CurrentOf(engine_); current == this) current = previous_;
}

EventSystem* EventSystem::Current() noexcept { return EngineContext::OfThisThread().State<CurrentSystem>().system; }

void EventSystem::OnInputPhase() {
  // Cleared before the poll and the queue, so the flags describe this batch; a press and release
  // queued together leave both set.
  downThisFrame_ = false;
  upThisFrame_ = false;
  if (poll_) poll_();
  while (!queue_.empty()) {
    // Moved out and popped before it is handled, since a handler may queue more input. The loop
    // runs until the queue is empty, so such input is handled in this same phase.
    Queued input = std::move(queue_.front());
    queue_.pop_front();
    Handle(input);
  }
  // The UI may have moved under a resting mouse.
  if (present_ && (TreeChanges::Version() != hoverVersion_ || !(position_ == hoverPosition_))) UpdateHover();
  // Told once for the whole batch: handlers see the final state, not a press that was already
  // released within it.
  NotifyPointerState();
}

void EventSystem::NotifyPointerState() {
  auto hovered = hovered_.lock();
  // A drag counts as no press, in step with IsPressed(), so a button under a scrolled list hears
  // that it is no longer pressed.
  auto pressed = held_ && !dragging_ ? pressTarget_.lock() : nullptr;
  auto moved = [](const std::weak_ptr<Object>& told, bool set, const std::shared_ptr<Object>& now) {
    auto was = told.lock();
    // An object that was freed locks to null, which would equal a null `now`. The `set` flag still
    // reports the change: told about A, A freed, nothing hovered gives true.
    return (set && !was) || was != now;
  };
  // A changed tree may have put handlers above the targets or taken them away.
  const std::uint64_t tree = TreeChanges::Version();
  if (!moved(toldHover_, toldHoverSet_, hovered) && !moved(toldPress_, toldPressSet_, pressed) && tree == toldTree_)
    return;
  // Recorded before any handler runs, so a change a handler makes to the tree or the pointer
  // differs from these values and is noticed by the next call.
  toldTree_ = tree;
  toldHover_ = hovered;
  toldPress_ = pressed;
  toldHoverSet_ = hovered != nullptr;
  toldPressSet_ = pressed != nullptr;
  // Those told before may have lost their state; those above the targets may have gained it.
  std::vector<std::shared_ptr<Component>> tell;
  for (const auto& weak : told_)
    if (auto component = weak.lock()) tell.push_back(std::move(component));
  told_.clear();
  for (const auto& target : {hovered, pressed})
    for (Object* o = target.get(); o; o = o->Parent())
      for (auto& [component, handler] : HandlersOn<IPointerStateHandler>(*o)) {
        told_.push_back(component);
        tell.push_back(component);
      }
  // Sorting by pointer lets unique() drop repeats: a component above both the hovered and the
  // pressed object, or told last time too, hears once. Handlers are therefore called in no
  // hierarchy order.
  std::sort(tell.begin(), tell.end());
  tell.erase(std::unique(tell.begin(), tell.end()), tell.end());
  for (const auto& component : tell) {
    // The shared pointers keep the components in memory, but a handler called earlier in this loop
    // may have destroyed this one.
    if (component->IsDestroyed()) continue;
    try {
      dynamic_cast<IPointerStateHandler&>(*component).OnPointerStateChanged();
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
}

void EventSystem::Press(Vec2 position) {
  ApplyPress(position);
  NotifyPointerState();
}

void EventSystem::Move(Vec2 position) {
  ApplyMove(position);
  NotifyPointerState();
}

void EventSystem::Release(Vec2 position) {
  ApplyRelease(position);
  NotifyPointerState();
}

void EventSystem::Leave() {
  ApplyLeave();
  NotifyPointerState();
}

void EventSystem::Scroll(Vec2 position, float notches) {
  ApplyScroll(position, notches);
  NotifyPointerState();
}

void EventSystem::Handle(const Queued& input) {
  switch (input.kind) {
    case Kind::Press: ApplyPress(input.position); break;
    case Kind::Move: ApplyMove(input.position); break;
    case Kind::Release: ApplyRelease(input.position); break;
    case Kind::Leave: ApplyLeave(); break;
    case Kind::Back:
      if (back_) back_();
      break;
    case Kind::Scroll: ApplyScroll(input.position, input.notches); break;
    case Kind::Key:
      if (key_) key_(input.key);
      break;
    case Kind::Text:
      if (text_) text_(input.text);
      break;
  }
}

Object* EventSystem::RaycastTop(Vec2 position) {
  Graphic* hit = DrawOrder::RaycastTop(DrawOrder::Current(), position);
  return hit ? &hit->GetObject() : nullptr;
}

// Notes the tree version and position the answer belongs to; OnInputPhase() and HasWork() compare
// against them to skip needless hit tests.
void EventSystem::UpdateHover() {
  hoverVersion_ = TreeChanges::Version();
  hoverPosition_ = position_;
  Object* top = RaycastTop(position_);
  hovered_ = top ? top->weak_from_this() : std::weak_ptr<Object>();
}

void EventSystem::ApplyPress(Vec2 position) {
  if (held_) ApplyRelease(position_);  // a second press without a release ends the first
  // Set only after the earlier press was released at the old position, so that release is judged
  // where the pointer last was.
  position_ = position;
  pressPosition_ = position;
  present_ = true;
  held_ = true;
  downThisFrame_ = true;
  UpdateHover();
  auto target = hovered_.lock();
  pressTarget_ = target;
  if (pressWatcher_) pressWatcher_(target.get());
  // Handlers left from the last press are dropped before the early return below, so a press on
  // nothing cannot drive an old slider or scroller.
  dragHandler_.reset();
  scrollHandler_.reset();
  dragging_ = false;
  sliderPress_ = false;
  if (!target) return;
  PointerEventData data(position_, pressPosition_, target.get());
  const bool taken = OfferUpwards<IPointerDragHandler>(
      *target,
      [&](Component& component, IPointerDragHandler& handler) {
        // A refusal or an exception leaves dragHandler_ empty, and the offer passes on to the next
        // handler up.
        if (handler.OnPointerDown(data)) dragHandler_ = component.weak_from_this();
      },
      [&] { return !dragHandler_.expired(); });
  if (taken) {
    // Kept apart from dragHandler_, which expires with its component; without this flag, later
    // moves could turn the slider's press into a scroll drag.
    sliderPress_ = true;
    return;
  }
  // The nearest scroll handler hears of the press (a fling stops under a finger).
  OfferUpwards<IScrollHandler>(
      *target, [&](Component&, IScrollHandler& handler) { handler.OnPointerPress(data); }, [] { return true; });
}

// Offers the drag upwards from the object pressed, not the one now hovered. If no handler accepts,
// dragging_ stays false: the next move past the threshold asks again, and a release over the same
// target still clicks.
void EventSystem::BeginDrag() {
  auto target = pressTarget_.lock();
  if (!target || target->IsDestroyed()) return;
  PointerEventData data(position_, pressPosition_, target.get());
  dragging_ = OfferUpwards<IScrollHandler>(
      *target,
      [&](Component& component, IScrollHandler& handler) {
        if (handler.OnBeginDrag(data)) scrollHandler_ = component.weak_from_this();
      },
      [&] { return !scrollHandler_.expired(); });
}

void EventSystem::ApplyScroll(Vec2 position, float notches) {
  position_ = position;
  present_ = true;
  UpdateHover();
  auto target = hovered_.lock();
  if (!target) return;
  // The wheel has no press behind it, so its own position stands in for the press position.
  PointerEventData data(position_, position_, target.get());
  bool used = false;
  OfferUpwards<IScrollHandler>(
      *target, [&](Component&, IScrollHandler& handler) { used = handler.OnScroll(data, notches); },
      [&] { return used; });
}

void EventSystem::ApplyMove(Vec2 position) {
  position_ = position;
  present_ = true;
  UpdateHover();
  if (!held_) return;
  // A press a slider took stays the slider's, even if the slider goes.
  if (!sliderPress_) {
    const float dx = position_.x - pressPosition_.x;
    const float dy = position_.y - pressPosition_.y;
    // Compares squares to avoid a root, and the limit itself is still no drag: a move of (6, 8)
    // gives 100, not above 100, while (8, 7) gives 113 and starts one.
    if (!dragging_ && dx * dx + dy * dy > kDragThreshold * kDragThreshold) BeginDrag();
    if (!dragging_) return;
    auto scroller = scrollHandler_.lock();
    // With its scroller gone the drag goes on unheard; dragging_ stays set, so the release still
    // clicks nothing.
    if (!scroller || scroller->IsDestroyed()) return;
    PointerEventData data(position_, pressPosition_, hovered_.lock().get());
    try {
      dynamic_cast<IScrollHandler&>(*scroller).OnDrag(data);
    } catch (...) {
      log::UnhandledCurrent();
    }
    return;
  }
  auto component = dragHandler_.lock();
  if (!component || !component->IsActiveAndEnabled()) return;
  PointerEventData data(position_, pressPosition_, hovered_.lock().get());
  try {
    dynamic_cast<IPointerDragHandler&>(*component).OnPointerDrag(data);
  } catch (...) {
    log::UnhandledCurrent();
  }
}

void EventSystem::ApplyRelease(Vec2 position) {
  if (!held_) return;
  // Must run while held_ is still true: a release far from the press then becomes a drag first
  // instead of a click, and the hover is fresh for the comparison below.
  ApplyMove(position);
  held_ = false;
  upThisFrame_ = true;
  auto pressed = pressTarget_.lock();
  pressTarget_.reset();
  if (dragging_) {
    // A drag ends in its handler and clicks nothing.
    dragging_ = false;
    auto scroller = scrollHandler_.lock();
    scrollHandler_.reset();
    PointerEventData data(position_, pressPosition_, hovered_.lock().get());
    try {
      if (scroller && !scroller->IsDestroyed()) dynamic_cast<IScrollHandler&>(*scroller).OnEndDrag(data);
    } catch (...) {
      log::UnhandledCurrent();
    }
    return;
  }
  if (auto component = dragHandler_.lock()) {
    dragHandler_.reset();
    PointerEventData data(position_, pressPosition_, hovered_.lock().get());
    try {
      if (!component->IsDestroyed()) dynamic_cast<IPointerDragHandler&>(*component).OnPointerUp(data);
    } catch (...) {
      log::UnhandledCurrent();
    }
    return;
  }
  auto released = hovered_.lock();
  // `pressed` is tested first because two nulls would compare equal when both press and release
  // hit nothing.
  if (pressed && released == pressed && !pressed->IsDestroyed()) DispatchClick(*pressed);
}

void EventSystem::ApplyLeave() {
  // Ends the press at the last known position by the usual release rules, before the hover those
  // rules need is cleared.
  if (held_) ApplyRelease(position_);
  present_ = false;
  hovered_.reset();
}

void EventSystem::DispatchClick(Object& target) {
  // One event object travels the whole way up, so a mark set by one handler is what stops the
  // parents from being offered the click.
  PointerEventData data(position_, pressPosition_, &target);
  OfferUpwards<IPointerClickHandler>(
      target, [&](Component&, IPointerClickHandler& handler) { handler.OnPointerClick(data); },
      [&] { return data.IsUsed(); });
}

// The temporary from lock() lives until the call returns, so the hovered object stays alive during
// the walk up its parents.
bool EventSystem::IsHovered(const Object& object) const { return IsWithin(hovered_.lock().get(), object); }

bool EventSystem::IsPressed(const Object& object) const {
  return held_ && !dragging_ && IsWithin(pressTarget_.lock().get(), object);
}

}  // namespace platform
