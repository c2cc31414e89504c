/*
 * Enters the mods components in the global component registry, each under a string name, and marks
 * the screens and prompts as rootOnly.
 */
#include "mods/RegisterModsComponents.h"

#include "mods/InstalledModRow.h"
#include "mods/LaunchGameWindow.h"
#include "mods/LaunchModWindow.h"
#include "mods/Mod.h"
#include "mods/ModBadge.h"
#include "mods/ModCatalogue.h"
#include "mods/ModDescriptionWindow.h"
#include "mods/ModPrompt.h"
#include "mods/MyModsWindow.h"
#include "mods/RateWindow.h"
#include "mods/RemoveModPrompt.h"
#include "mods/ScreenshotsWindow.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterModsComponents() {
  auto& registry = platform::ComponentRegistry::Global();
  // The name is a string of its own: renaming the class does not change it.
  registry.Register<LaunchModWindow>("LaunchModWindow").rootOnly = true;
  registry.Register<ModPrompt>("ModPrompt").rootOnly = true;
  registry.Register<RateWindow>("RateWindow").rootOnly = true;
  registry.Register<LaunchGameWindow>("LaunchGameWindow").rootOnly = true;
  registry.Register<ScreenshotsWindow>("ScreenshotsWindow").rootOnly = true;
  registry.Register<ModDescriptionWindow>("ModDescriptionWindow").rootOnly = true;
  // Not rootOnly, since a catalogue grid holds its entries beneath it.
  registry.Register<Mod>("Mod");
  registry.Register<ModCatalogue>("ModCatalogue");
  registry.Register<ModBadge>("ModBadge");
  // MyModsWindow::Of searches only the scene's roots, so it relies on this mark.
  registry.Register<MyModsWindow>("MyModsWindow").rootOnly = true;
  registry.Register<InstalledModRow>("InstalledModRow");
  registry.Register<RemoveModPrompt>("RemoveModPrompt").rootOnly = true;
}
