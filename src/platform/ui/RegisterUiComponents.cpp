/*
 * Enters the UI widget types in the registry that ComponentRegistry::Global() returns, one call
 * per type, so a new widget needs its header above and its own call below.
 */
#include "platform/ui/RegisterUiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/PortraitRect.h"
#include "platform/ui/RecyclingGrid.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/VerticalLayout.h"

namespace platform {

void RegisterUiComponents() {
  auto& registry = ComponentRegistry::Global();
  // Scene files refer to the string, not to the C++ type: a class can be renamed as long as its
  // string stays, while changing a string breaks the scenes that use it.
  registry.Register<Canvas>("Canvas");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<TextField>("TextField");
  registry.Register<Button>("Button");
  registry.Register<Slider>("Slider");
  registry.Register<GridLayout>("GridLayout");
  registry.Register<VerticalLayout>("VerticalLayout");
  registry.Register<ScrollView>("ScrollView");
  registry.Register<RecyclingGrid>("RecyclingGrid");
  registry.Register<RectMask>("RectMask");
  registry.Register<PortraitRect>("PortraitRect");
}

}  // namespace platform
