#pragma once
// The keys the UI answers besides the back key: focus moves, presses and scrolling.
#include <optional>
#include <string_view>

namespace platform {

enum class Key { Tab, ShiftTab, Up, Down, Left, Right, Enter, Space, PageUp, PageDown, Home, End };

// "tab", "shift-tab", "up", ..., "pageup", "home", "end"; none for another name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace platform
