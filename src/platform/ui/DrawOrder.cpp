#include "platform/ui/DrawOrder.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Screen.h"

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

bool IsEmpty(const Rect& r) { return !(r.width > 0 && r.height > 0); }

bool HasEnabledMask(const Object& object) {
  for (const auto& component : object.Components())
    if (auto* mask = dynamic_cast<RectMask*>(component.get()); mask && mask->Enabled()) return true;
  return false;
}

struct Clip {
  Rect rect;
  bool on = false;
};

void CollectTree(Object& object, const Layout::Placement& placement, Clip clip, std::vector<PlacedGraphic>& out) {
  Rect rect = placement.OnCanvas();
  const bool visible = !IsEmpty(rect) && (!clip.on || !IsEmpty(Intersect(rect, clip.rect)));
  for (const auto& component : object.Components())
    if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && !canvas->Enabled()) return;
  if (visible)
    for (const auto& component : object.Components())
      if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->Enabled() && !graphic->IsDestroyed())
        out.push_back({graphic, rect, clip.rect, clip.on});
  if (HasEnabledMask(object)) clip = {clip.on ? Intersect(clip.rect, rect) : rect, true};
  for (const auto& child : object.Children())
    if (child->ActiveSelf() && !child->IsDestroyed())
      CollectTree(*child, Layout::Child(placement, child->Rect()), clip, out);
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
    if (root.canvas->Enabled()) CollectTree(*root.object, Layout::CanvasRoot(), {}, out);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x);
  const float bottom = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float top = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || top <= bottom) return {left, bottom, 0, 0};
  return {left, bottom, right - left, top - bottom};
}

Rect PlacedGraphic::Visible() const { return clipped ? Intersect(rect, clip) : rect; }

namespace {
// Each engine's own list, kept in its context (never copied into a nested one: it points
// at this engine's graphics).
struct CurrentList {
  std::uint64_t version = 0;
  std::uint64_t rebuilds = 0;
  std::vector<PlacedGraphic> graphics;
};
CurrentList& TheCurrentList() {
  return EngineContext::Current().Objects().GetOrAdd<CurrentList>([] { return std::make_shared<CurrentList>(); });
}
}  // namespace

const std::vector<PlacedGraphic>& DrawOrder::Current() {
  CurrentList& list = TheCurrentList();
  const std::uint64_t version = TreeChanges::Version();
  if (version != list.version) {
    Collect(list.graphics);
    list.version = version;
    ++list.rebuilds;
  }
  return list.graphics;
}

std::uint64_t DrawOrder::Rebuilds() noexcept { return TheCurrentList().rebuilds; }

std::vector<PlacedGraphic> DrawOrder::Collect() {
  std::vector<PlacedGraphic> out;
  Collect(out);
  return out;
}

Graphic* DrawOrder::RaycastTop(const std::vector<PlacedGraphic>& graphics, Vec2 point) {
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
    if (it->graphic->IsRaycastTarget() && it->rect.Contains(point) && (!it->clipped || it->clip.Contains(point)))
      return it->graphic;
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
  if (IsEmpty(VisibleRect(object))) return false;
  bool hasGraphic = false;
  for (const auto& component : object.Components())
    if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
      if (graphic->Enabled()) return true;
      hasGraphic = true;
    }
  return !hasGraphic;
}

Rect DrawOrder::VisibleRect(const Object& object) {
  Rect rect = Layout::ScreenRect(object);
  if (IsEmpty(rect)) return rect;
  const Vec2 canvas = Screen::CanvasSize();
  rect = Intersect(rect, {0, 0, canvas.x, canvas.y});
  for (const Object* o = object.Parent(); o && !IsEmpty(rect); o = o->Parent())
    if (HasEnabledMask(*o)) rect = Intersect(rect, Layout::ScreenRect(*o));
  return rect;
}

const Object* DrawOrder::ClippedAwayBy(const Object& object) {
  Rect rect = Layout::ScreenRect(object);
  for (const Object* o = object.Parent(); o; o = o->Parent())
    if (HasEnabledMask(*o)) {
      rect = Intersect(rect, Layout::ScreenRect(*o));
      if (IsEmpty(rect)) return o;
    }
  return nullptr;
}

}  // namespace platform
