#pragma once
// EventSystem: the one pointer of the UI (mouse and touch alike) and what it hits. Input
// is queued by the display backend (or a script, or a test) and handled at the start of
// each frame's input phase, in order. A click is a press and a release over the same
// topmost raycast target; it goes to the click handlers of that object, then of its
// parents, until one marks it used. A press over a drag handler (a slider) goes to it
// instead, with every move until the release. A press that moves more than
// kDragThreshold becomes a drag of the nearest scroll handler above it (IScrollHandler)
// and clicks nothing. The wheel goes to the scroll handler under the pointer. Inactive
// objects, disabled canvases, switched-off components and whatever a RectMask cuts away
// take nothing.
//
// Components that show whether the pointer is over or pressing their object (Button)
// implement IPointerStateHandler: they hear when that begins or ends, for the objects and
// parents of the hovered and the pressed target, rather than asking every frame.
//
// The most recently constructed event system is the current one; Input reads it.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/base/Math.h"
#include "platform/ui/Key.h"
#include "platform/ui/DrawOrder.h"

namespace platform {

class Component;
class Object;

class IPointerStateHandler {
 public:
  virtual ~IPointerStateHandler() = default;
  // The answer of IsHovered or IsPressed for this component's object may have changed.
  virtual void OnPointerStateChanged() = 0;
};

class EventSystem {
 public:
  // How far (reference units) a press may move before it becomes a drag.
  static constexpr float kDragThreshold = 10;

  // Registers the input phase with `engine`, which must outlive this object.
  explicit EventSystem(Engine& engine);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;
  ~EventSystem();

  // The current event system, or null.
  static EventSystem* Current() noexcept;

  // Called at the start of every input phase, before queued input is handled; the display
  // backend polls its window there.
  void SetInputSource(std::function<void()> poll) { poll_ = std::move(poll); }

  // Queue pointer input in canvas units, handled in the next input phase. Leave means the
  // pointer is gone (a finger lifted, the mouse out of the window): nothing is hovered.
  void QueuePress(Vec2 position) { queue_.push_back({Kind::Press, position}); }
  void QueueMove(Vec2 position) { queue_.push_back({Kind::Move, position}); }
  void QueueRelease(Vec2 position) { queue_.push_back({Kind::Release, position}); }
  void QueueLeave() { queue_.push_back({Kind::Leave, {}}); }
  // The back key (Escape on the desktop), handled in order with the pointer input by the
  // handler the app sets; without one it does nothing.
  void QueueBack() { queue_.push_back({Kind::Back, {}}); }
  void SetBackHandler(std::function<void()> handler) { back_ = std::move(handler); }
  // A key (see Key.h), handled in order with the rest by the key handler.
  void QueueKey(Key key) { queue_.push_back({Kind::Key, {}, 0, key}); }
  void SetKeyHandler(std::function<void(Key)> handler) { key_ = std::move(handler); }
  // Text from the keyboard or the input method, handled in order with the rest by the
  // text handler: committed text (typed, or the input method's finished composition), or
  // the composition under way (`caret` code points into it; empty text: it was dropped).
  struct TextEvent {
    bool composing = false;
    std::string text;
    int caret = 0;
  };
  void QueueText(std::string text) { queue_.push_back({Kind::Text, {}, 0, Key::Tab, {false, std::move(text), 0}}); }
  void QueueComposition(std::string text, int caret) {
    queue_.push_back({Kind::Text, {}, 0, Key::Tab, {true, std::move(text), caret}});
  }
  void SetTextHandler(std::function<void(const TextEvent&)> handler) { text_ = std::move(handler); }
  // Told of every press before it goes to the handlers, with the object hit (or null).
  void SetPressWatcher(std::function<void(Object*)> watcher) { pressWatcher_ = std::move(watcher); }
  // The wheel turned `notches` at `position` (positive: towards the user).
  void QueueScroll(Vec2 position, float notches) { queue_.push_back({Kind::Scroll, position, notches}); }

  // Handle pointer input at once (tests); same rules as the queue.
  void Press(Vec2 position);
  void Move(Vec2 position);
  void Release(Vec2 position);
  void Leave();
  void Scroll(Vec2 position, float notches);

  // ---- state for this frame ----
  bool PointerDownThisFrame() const noexcept { return downThisFrame_; }
  bool PointerUpThisFrame() const noexcept { return upThisFrame_; }
  bool PointerHeld() const noexcept { return held_; }
  Vec2 PointerPosition() const noexcept { return position_; }
  // Whether the pointer is over `object` or one of its children (the topmost target).
  bool IsHovered(const Object& object) const;
  // Whether the pointer went down on `object` or one of its children and is still held
  // (a press that became a drag presses nothing).
  bool IsPressed(const Object& object) const;
  // Whether the press under way has become a drag.
  bool IsDragging() const noexcept { return dragging_; }

  // The object of the topmost raycast target at `position`, or null.
  Object* RaycastTop(Vec2 position);

 private:
  enum class Kind { Press, Move, Release, Leave, Back, Scroll, Key, Text };
  struct Queued {
    Kind kind;
    Vec2 position;
    float notches = 0;
    Key key = Key::Tab;
    TextEvent text{};
  };
  void BeginDrag();
  void OnInputPhase();
  // The input itself; the public calls above also tell the state handlers after it.
  void ApplyPress(Vec2 position);
  void ApplyMove(Vec2 position);
  void ApplyRelease(Vec2 position);
  void ApplyLeave();
  void ApplyScroll(Vec2 position, float notches);
  void Handle(const Queued& input);
  void UpdateHover();
  void DispatchClick(Object& target);
  // Tells the state handlers whose answers may have moved since they were last told.
  void NotifyPointerState();
  // Whether the next frame's input phase has work without new input.
  bool HasWork() const;

  Engine& engine_;
  HookId hook_;
  EventSystem* previous_;
  std::function<void()> poll_;
  std::function<void()> back_;
  std::function<void(Key)> key_;
  std::function<void(const TextEvent&)> text_;
  std::function<void(Object*)> pressWatcher_;
  std::deque<Queued> queue_;
  // The tree and pointer position the hover was last found for.
  std::uint64_t hoverVersion_ = 0;
  Vec2 hoverPosition_{};

  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
  bool held_ = false;
  bool present_ = false;
  Vec2 position_;
  Vec2 pressPosition_;
  std::weak_ptr<Object> hovered_;
  std::weak_ptr<Object> pressTarget_;
  std::weak_ptr<Component> dragHandler_;
  std::weak_ptr<Component> scrollHandler_;
  bool dragging_ = false;
  bool sliderPress_ = false;
  // The hovered and pressed objects the state handlers were last told about (set: there
  // was one, even if it is gone now), the tree version then, and the handlers told they
  // are hovered or pressed.
  std::weak_ptr<Object> toldHover_;
  std::weak_ptr<Object> toldPress_;
  bool toldHoverSet_ = false;
  bool toldPressSet_ = false;
  std::uint64_t toldTree_ = 0;
  std::vector<std::weak_ptr<Component>> told_;
};

}  // namespace platform
