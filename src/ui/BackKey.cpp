#include "ui/BackKey.h"

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Notices.h"
#include "ui/BackKeyButton.h"

namespace {

platform::Object* FindIn(platform::Object& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return nullptr;
  if (auto* mark = object.GetComponent<BackKeyButton>();
      mark && mark->Enabled() && platform::DrawOrder::IsShown(object))
    return &object;
  auto children = object.Children();
  for (const auto& child : children)
    if (auto* found = FindIn(*child)) return found;
  return nullptr;
}

}  // namespace

platform::Object* FindBackKeyButton() {
  if (!platform::Engine::HasCurrent()) return nullptr;
  // The newest scene that is not the persistent one is the topmost.
  auto scenes = platform::Engine::Current().Scenes().LoadedScenes();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
    platform::Scene* scene = it->Get();
    if (!scene || scene->IsPersistent()) continue;
    for (platform::Object* root : it->RootObjects())
      if (auto* found = FindIn(*root)) return found;
    return nullptr;
  }
  return nullptr;
}

bool PressBackKey(platform::EventSystem& events) {
  if (events.PointerHeld()) return false;
  // A notice on screen goes first, as a phone's back key closes its message.
  if (platform::Engine::HasCurrent())
    if (auto* notices = platform::Engine::Current().GetServices().Find<platform::Notices>();
        notices && notices->Dismiss())
      return true;
  platform::Object* button = FindBackKeyButton();
  if (!button) return false;
  const platform::Vec2 at = platform::Layout::ScreenRect(*button).Center();
  events.Press(at);
  events.Release(at);
  events.Leave();
  return true;
}

void InstallBackKey(platform::EventSystem& events) {
  events.SetBackHandler([&events] { PressBackKey(events); });
}
