#include "platform/ui/DrawOrder.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace platform {
namespace {

struct CanvasRoot {
  Object* object;
  Canvas* canvas;
};

void FindCanvasRoots(Object& object, std::vector<CanvasRoot>& roots) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (auto* canvas = object.GetComponent<Canvas>()) {
    roots.push_back({&object, canvas});
    return;
  }
  for (const auto& child : object.Children()) FindCanvasRoots(*child, roots);
}

void CollectTree(Object& object, const Layout::Placement& placement, std::vector<PlacedGraphic>& out) {
  Rect rect = placement.OnCanvas();
  const bool visible = rect.width > 0 && rect.height > 0;
  for (const auto& component : object.Components())
    if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && !canvas->Enabled()) return;
  if (visible)
    for (const auto& component : object.Components())
      if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->Enabled() && !graphic->IsDestroyed())
        out.push_back({graphic, rect});
  for (const auto& child : object.Children())
    if (child->ActiveSelf() && !child->IsDestroyed()) CollectTree(*child, Layout::Child(placement, child->Rect()), out);
}

}  // namespace

void DrawOrder::Collect(std::vector<PlacedGraphic>& out) {
  out.clear();
  if (!Engine::HasCurrent()) return;
  std::vector<CanvasRoot> roots;
  for (const SceneHandle& handle : Engine::Current().Scenes().LoadedScenes())
    if (Scene* scene = handle.Get())
      for (const auto& root : scene->Roots()) FindCanvasRoots(*root, roots);
  std::stable_sort(roots.begin(), roots.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
    return a.canvas->GetSortOrder() < b.canvas->GetSortOrder();
  });
  for (const CanvasRoot& root : roots)
    if (root.canvas->Enabled()) CollectTree(*root.object, Layout::CanvasRoot(), out);
}

std::vector<PlacedGraphic> DrawOrder::Collect() {
  std::vector<PlacedGraphic> out;
  Collect(out);
  return out;
}

Graphic* DrawOrder::RaycastTop(const std::vector<PlacedGraphic>& graphics, Vec2 point) {
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
    if (it->graphic->IsRaycastTarget() && it->rect.Contains(point)) return it->graphic;
  return nullptr;
}

bool DrawOrder::IsShown(const Object& object) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return false;
  bool underCanvas = false;
  for (const Object* o = &object; o; o = o->Parent())
    for (const auto& component : o->Components())
      if (auto* canvas = dynamic_cast<Canvas*>(component.get())) {
        if (!canvas->Enabled()) return false;
        underCanvas = true;
      }
  if (!underCanvas) return false;
  Rect rect = Layout::ScreenRect(object);
  if (rect.width <= 0 || rect.height <= 0) return false;
  bool hasGraphic = false;
  for (const auto& component : object.Components())
    if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
      if (graphic->Enabled()) return true;
      hasGraphic = true;
    }
  return !hasGraphic;
}

}  // namespace platform
