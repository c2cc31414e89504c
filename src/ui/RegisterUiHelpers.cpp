/*
 * Tells the global component registry which type name builds which class and which companions each
 * one needs on its object. Both changers provide the IColorChanger that ColorGroup asks for, so
 * either of them satisfies it.
 */
#include "ui/RegisterUiHelpers.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/BackKeyButton.h"
#include "ui/BlockRaycastScript.h"
#include "ui/CentredButtonRow.h"
#include "ui/ColorGroup.h"
#include "ui/ImageColorChanger.h"
#include "ui/LocalizationText.h"
#include "ui/PixelsPerUnitAdjuster.h"
#include "ui/PopUpElement.h"
#include "ui/TextColorChanger.h"

void RegisterUiHelpers() {
  auto& registry = platform::ComponentRegistry::Global();
  // Companions stand in for the authoring tool adding them: `modshelf validate` refuses an
  // object that carries one of these without them.
  registry.Register<ColorGroup>("ColorGroup").companions = {"IColorChanger"};
  // Held by reference so that both lists land in the registry's own entry; a copy would leave that
  // entry unchanged.
  auto& image = registry.Register<ImageColorChanger>("ImageColorChanger");
  image.companions = {"Image"};
  image.provides = {"IColorChanger"};
  auto& text = registry.Register<TextColorChanger>("TextColorChanger");
  text.companions = {"Text"};
  text.provides = {"IColorChanger"};
  // No companions are listed: the button is a reference field, and without it the element still
  // grows.
  registry.Register<PopUpElement>("PopUpElement");
  registry.Register<PixelsPerUnitAdjuster>("PixelsPerUnitAdjuster").companions = {"Image"};
  registry.Register<LocalizationText>("LocalizationText").companions = {"Text"};
  registry.Register<BlockRaycastScript>("BlockRaycastScript");
  registry.Register<BackKeyButton>("BackKeyButton").companions = {"Button"};
  registry.Register<CentredButtonRow>("CentredButtonRow");
}
