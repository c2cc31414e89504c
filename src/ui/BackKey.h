#pragma once
// The back key (Escape on the desktop, the phone's back key, the script's `back`): it
// dismisses the notice on screen if there is one; else it empties a text field with text
// shown on the topmost loaded scene (a search typed); else it presses the button marked
// with BackKeyButton on that scene, as a tap at the button's centre through the event
// system, so that cool-downs, dead buttons and blocking backdrops apply as they do to a
// finger. With none of these shown, or while the pointer is held, nothing happens.
namespace platform {
class EventSystem;
class Object;
}  // namespace platform

// The object of the button the back key would press now, or null.
platform::Object* FindBackKeyButton();

// Dismisses the notice on screen, empties the field, or presses the button through
// `events`; false when there was nothing to do.
bool PressBackKey(platform::EventSystem& events);

// Makes `events` answer its back-key input with PressBackKey.
void InstallBackKey(platform::EventSystem& events);
