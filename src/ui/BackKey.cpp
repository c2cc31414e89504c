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
#include "platform/ui/TextField.h"
#include "ui/BackKeyButton.h"

namespace {

// The first object at or under `object` that is shown and that `match` takes.
template <class Match>
platform::Object* FindShown(platform::Object& object, const Match& match) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return nullptr;
  if (match(object) && platform::DrawOrder::IsShown(object)) return &object;
  auto children = object.Children();
  for (const auto& child : children)
    if (auto* found = FindShown(*child, match)) return found;
  return nullptr;
}

// The first shown object of the topmost loaded scene (the newest that is not the persistent
// one) that `match` takes, or null.
template <class Match>
platform::Object* FindOnTopmostScene(const Match& match) {
  if (!platform::Engine::HasCurrent()) return nullptr;
  auto scenes = platform::Engine::Current().Scenes().LoadedScenes();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
    platform::Scene* scene = it->Get();
    if (!scene || scene->IsPersistent()) continue;
    for (platform::Object* root : it->RootObjects())
      if (auto* found = FindShown(*root, match)) return found;
    return nullptr;
  }
  return nullptr;
}

bool IsMarkedButton(const platform::Object& object) {
  auto* mark = object.GetComponent<BackKeyButton>();
  return mark && mark->Enabled();
}

bool IsFilledField(const platform::Object& object) {
  auto* field = object.GetComponent<platform::TextField>();
  return field && field->Enabled() && !field->IsEmpty();
}

}  // namespace

platform::Object* FindBackKeyButton() { return FindOnTopmostScene(IsMarkedButton); }

bool PressBackKey(platform::EventSystem& events) {
  if (events.PointerHeld()) return false;
  // A notice on screen goes first, as a phone's back key closes its message.
  if (platform::Engine::HasCurrent())
    if (auto* notices = platform::Engine::Current().GetServices().Find<platform::Notices>();
        notices && notices->Dismiss())
      return true;
  // Then a search typed on the topmost screen is emptied before the screen is left.
  if (platform::Object* field = FindOnTopmostScene(IsFilledField)) {
    field->GetComponent<platform::TextField>()->Clear();
    return true;
  }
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
