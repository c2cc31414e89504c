#include "app/RegisterComponents.h"

#include "content/OpenFileExample.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RegisterUiComponents.h"
#include "shell/CooldownButton.h"
#include "shell/LoadingScreen.h"

void RegisterComponents() {
  platform::RegisterUiComponents();
  [[maybe_unused]] auto& registry = platform::ComponentRegistry::Global();
  // The app's components, one line each: registry.Register<Type>("Type");
  registry.Register<OpenFileExample>("OpenFileExample");
  registry.Register<CooldownButton>("CooldownButton");
  registry.Register<Loading::LoadingScreen>("LoadingScreen");
}
