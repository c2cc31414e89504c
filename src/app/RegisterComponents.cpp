/*
 * Fills the process-wide component registry with the types that scene files may name, so it has to
 * run before a scene or the validator looks one up. The platform's widgets go in first, then the
 * app's own components, then the groups that other modules register through their own functions.
 * The two catalogue lists come last and are handed the registry directly.
 */
#include "app/RegisterComponents.h"

#include "ads/AdInitializator.h"
#include "ads/ISController.h"
#include "content/CatalogueFilter.h"
#include "content/CatalogueShelf.h"
#include "content/CatalogueStatus.h"
#include "content/InstalledMods.h"
#include "content/InstalledModsRefresh.h"
#include "content/OpenFileExample.h"
#include "mods/RegisterModsComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RegisterUiComponents.h"
#include "shell/CooldownButton.h"
#include "shell/Entry.h"
#include "shell/LoadingScreen.h"
#include "shell/SwitchSceneButton.h"
#include "skins/RegisterSkinsComponents.h"
#include "ui/RegisterUiHelpers.h"

void RegisterComponents() {
  platform::RegisterUiComponents();
  [[maybe_unused]] auto& registry = platform::ComponentRegistry::Global();
  // The app's components, one line each: registry.Register<Type>("Type");
  registry.Register<OpenFileExample>("OpenFileExample");
  registry.Register<CatalogueStatus>("CatalogueStatus");
  registry.Register<InstalledModsRefresh>("InstalledModsRefresh");
  registry.Register<CatalogueFilter>("CatalogueFilter");
  registry.Register<CooldownButton>("CooldownButton").provides = {"Button"};
  registry.Register<Loading::LoadingScreen>("LoadingScreen");
  registry.Register<Entry>("Entry");
  // The companion is given by its registered name, not its C++ type, so the compiler won't notice
  // if the string "CooldownButton" stops matching the registration above.
  registry.Register<SwitchSceneButton>("SwitchSceneButton").companions = {"CooldownButton"};
  registry.Register<Quennet::Ads::ISController>("ISController");
  registry.Register<Quennet::Ads::AdInitializator>("AdInitializator").companions = {"ISController"};
  RegisterSkinsComponents();
  RegisterUiHelpers();
  RegisterModsComponents();
  // The catalogue scenes' entries, from the catalogue document.
  CatalogueShelf::RegisterLists(registry);
  // Takes the same registry as the shelf's lists, not a separate one.
  InstalledMods::RegisterList(registry);
}
