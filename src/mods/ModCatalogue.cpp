/*
 * Binds a grid entry's Mod to the record of its item; false means that nothing was bound.
 */
#include "mods/ModCatalogue.h"

#include "mods/Mod.h"

bool ModCatalogue::BindEntry(platform::Object& entry, std::size_t item) {
  auto* mod = entry.GetComponent<Mod>();
  if (!mod) {
    platform::log::Error("the mods grid's entry \"" + entry.Path() + "\" has no Mod");
    return false;
  }
  auto record = RecordOf(item);
  if (!record) return false;
  mod->Bind(std::move(record));
  return true;
}
