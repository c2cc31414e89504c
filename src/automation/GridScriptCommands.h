#pragma once
// The script driver's commands over the recycling catalogue grids, whose entries exist only
// for the rows in view:
//   show-item mods|skins ID   scrolls the grid of that catalogue until the item shows and
//                             binds an entry to it (its path is then Grid/<EntryName(ID)>)
#include <string>

class ScriptDriver;

namespace platform {
class Engine;
class Object;
}  // namespace platform

void AddGridScriptCommands(ScriptDriver& driver);

// For `path` whose parent holds a RecyclingGrid and whose last part is the entry name of
// one of its items: scrolls that item into view and answers its entry. Null, with `why`,
// otherwise.
platform::Object* ShowGridEntry(platform::Engine& engine, const std::string& path, std::string& why);

// Whether `path` names an item of a recycling grid that has no entry now: one scrolled far
// from the rows in view, left out because it could not be bound, or left out by a search
// or a category. Such an item is hidden.
bool IsGridItemWithoutEntry(platform::Engine& engine, const std::string& path);
