/*
 * Puts the three skins component types into the global registry, under the names by which scene
 * files refer to them.
 */
#include "skins/RegisterSkinsComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "skins/Skin.h"
#include "skins/SkinCatalogue.h"
#include "skins/SkinLoadWindow.h"

void RegisterSkinsComponents() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<Skin>("Skin");
  registry.Register<SkinCatalogue>("SkinCatalogue");
  registry.Register<SkinLoadWindow>("SkinLoadWindow");
}
