/*
 * Lays the loaded scenes out again after a change of screen size. Follow compares a stored version
 * with Screen's and calls LayOutAgain, which flattens the object trees into one list, notes what
 * each scroll view shows, applies the portrait rects, rebuilds the groups and scrolls back. The
 * order matters, as the later steps move what the earlier ones read.
 */
#include "platform/ui/ScreenLayout.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/EngineContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PortraitRect.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace platform {
namespace {
// The screen size version the engine's scenes were last laid out for.
struct LaidOut {
  std::uint64_t version = 0;
};
std::uint64_t& LaidOutAt() { return EngineContext::OfThisThread().State<LaidOut>().version; }

// Parents go in before their children, an order the reversed loop over the groups depends on. A
// destroyed object leaves out its whole subtree.
void CollectTree(Object& object, std::vector<Object*>& out) {
  if (object.IsDestroyed()) return;
  out.push_back(&object);
  for (const auto& child : object.Children()) CollectTree(*child, out);
}

template <class T>
std::vector<T*> ComponentsOf(const std::vector<Object*>& objects) {
  std::vector<T*> found;
  for (Object* object : objects)
    for (const auto& component : object->Components())
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !typed->IsDestroyed()) found.push_back(typed);
  return found;
}
}  // namespace

bool ScreenLayout::Follow() {
  if (LaidOutAt() == Screen::SizeVersion()) return false;
  LayOutAgain();
  return true;
}

void ScreenLayout::LayOutAgain() {
  // Recorded before the early return, so without a current engine the size still counts as handled
  // and Follow answers false until the next change.
  LaidOutAt() = Screen::SizeVersion();
  if (!Engine::HasCurrent()) return;
  std::vector<Object*> objects;
  for (const SceneHandle& handle : Engine::Current().Scenes().LoadedScenes())
    if (Scene* scene = handle.Get())
      for (const auto& root : scene->Roots()) CollectTree(*root, objects);

  // Which entry each scroll view shows first, before anything moves.
  std::vector<std::pair<ScrollView*, Object*>> firstInView;
  for (ScrollView* view : ComponentsOf<ScrollView>(objects))
    if (Object* first = view->FirstChildInView()) firstInView.emplace_back(view, first);

  for (PortraitRect* rect : ComponentsOf<PortraitRect>(objects)) rect->Apply();
  // Innermost first: a group sized by its content is placed by the group around it.
  std::vector<LayoutGroup*> groups = ComponentsOf<LayoutGroup>(objects);
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->Rebuild();

  // ScrollToChild throws on a destroyed view, and the rebuilds have run since the pairs were
  // noted, hence the check here.
  for (const auto& [view, first] : firstInView)
    if (!view->IsDestroyed() && !first->IsDestroyed()) view->ScrollToChild(*first);
}

}  // namespace platform
