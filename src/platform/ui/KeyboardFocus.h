#pragma once
// KeyboardFocus: the keyboard's way through the buttons, sliders and text fields of the topmost scene
// (the newest loaded one but the persistent scene). Tab and Shift-Tab move the focus to the
// next or previous button that can be pressed now or slider that can be moved, in hierarchy
// order, wrapping; the arrows move it to the nearest such one in their direction (across a
// grid, a row), but on a slider Left and Right move its value a step instead; Enter and
// Space press a button as a tap at its centre does, so cool-downs and covers apply (on a
// slider they do nothing); PageUp, PageDown, Home and End scroll the scroll view around
// the focus (else the scene's first one) by a viewport or to an end. A focused text field
// edits (TextField): it answers the keys it takes (the sideways arrows, Home, End, Space,
// Enter, Backspace, Delete, Paste) and the text typed, a press elsewhere ends the focus,
// and Tab and the other arrows leave it as they leave any. A focused one inside a
// scroll view is scrolled into view. A ring shows the focus, drawn on a canvas of its own
// in the persistent scene, below the notices; it follows what it is on as it moves and goes
// when that can no longer be pressed or moved. In a RecyclingGrid, Tab and Shift-Tab go item
// by item through the whole list, and the focus stays with its item, not with the entry
// that showed it. Each engine has one, made on first use.
// Main thread only.
#include <cstddef>

#include "platform/core/Ref.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Key.h"

namespace platform {

class Engine;
class Object;
class TextField;

class KeyboardFocus {
 public:
  static constexpr int kSortOrder = 30990;

  static KeyboardFocus& Of(Engine& engine);
  explicit KeyboardFocus(Engine& engine);
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;

  // Answers `key`; presses go through `events`.
  void Handle(Key key, EventSystem& events);
  // The focused button's, slider's or text field's object, or null when nothing is focused.
  Object* Focused() const;
  // Focuses `object` when it can take the focus, else nothing (also for null).
  void Focus(Object* object);
  // Drops the focus (an editing field stops editing).
  void Unfocus();
  // The focused text field, which edits; null when the focus is elsewhere or nowhere.
  TextField* EditingField() const;
  // Gives typed or composed text to the editing field; without one it goes nowhere.
  void HandleText(const EventSystem::TextEvent& text);
  // A press on `hit` (null: on nothing) ends an editing field's focus unless it is on it.
  void HandlePress(const Object* hit);

 private:
  void Move(Key key);
  void Scroll(Key key);
  void Press(EventSystem& events);
  void Follow();
  // Tells the text fields that gain or lose the focus.
  void SyncEditing(Object* focused);
  // Puts the focus on `object`, remembering the grid item it shows, if any.
  void SetFocus(Object& object);
  // Keeps the focus on its grid item when the grid binds its entry to another one.
  void FollowItem();
  void BuildRing();

  Engine& engine_;
  Ref<Object> focused_;
  Ref<Object> focusedEntry_;  // the grid entry around the focus, if any
  std::size_t focusedPosition_ = static_cast<std::size_t>(-1);
  Ref<Object> ring_;
  Ref<TextField> editing_;
};

// Makes `events` answer its keys, text and presses with the engine's KeyboardFocus.
void InstallKeyboardFocus(EventSystem& events);

}  // namespace platform
