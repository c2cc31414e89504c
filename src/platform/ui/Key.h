#pragma once
// The keys the UI answers besides the back key: focus moves, presses and scrolling, and
// the editing keys of a text field (Paste is Ctrl+V on the desktop).
#include <optional>
#include <string_view>

namespace platform {

enum class Key { Tab, ShiftTab, Up, Down, Left, Right, Enter, Space, PageUp, PageDown, Home, End,
                 Backspace, Delete, Paste };

// "tab", "shift-tab", "up", ..., "pageup", "home", "end", "backspace", "delete", "paste";
// none for another name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace platform
