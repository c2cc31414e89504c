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

// One object of the drawn tree, in drawing order (a parent before its subtree), with what
// the walk found on it and where it was placed. Its graphics and masks change only with the
// tree's structure; its placement and clips also when it or an object above it moves.
struct Node {
  Object* object;
  std::int32_t parent;  // -1: a canvas root, placed over the whole canvas
  std::uint32_t end;    // one past the last node of its subtree
  std::uint32_t firstGraphic;
  std::uint32_t graphicCount;
  bool masks;
  Layout::Placement placement;
  Clip clip;      // the clip it draws under
  Clip clipBelow; // the clip its children draw under
};

Clip ClipBelow(const Node& node) {
  if (!node.masks) return node.clip;
  const Rect rect = node.placement.OnCanvas();
  return {node.clip.on ? Intersect(node.clip.rect, rect) : rect, true};
}

// The tree as nodes: what a frame's list is made from without walking it again.
struct Tree {
  std::vector<Node> nodes;
  std::vector<Graphic*> graphics;

  void Clear() {
    nodes.clear();
    graphics.clear();
  }

  void Add(Object& object, std::int32_t parent, const Layout::Placement& placement, const Clip& clip) {
    for (const auto& component : object.Components())
      if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && !canvas->Enabled()) return;
    const auto index = static_cast<std::int32_t>(nodes.size());
    Node node{&object, parent, 0, static_cast<std::uint32_t>(graphics.size()), 0, HasEnabledMask(object), placement,
              clip, {}};
    for (const auto& component : object.Components())
      if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->Enabled() && !graphic->IsDestroyed())
        graphics.push_back(graphic);
    node.graphicCount = static_cast<std::uint32_t>(graphics.size()) - node.firstGraphic;
    node.clipBelow = ClipBelow(node);
    nodes.push_back(node);
    for (const auto& child : object.Children())
      if (child->ActiveSelf() && !child->IsDestroyed())
        Add(*child, index, Layout::Child(nodes[static_cast<std::size_t>(index)].placement, child->Rect()),
            nodes[static_cast<std::size_t>(index)].clipBelow);
    nodes[static_cast<std::size_t>(index)].end = static_cast<std::uint32_t>(nodes.size());
  }

  void Build() {
    Clear();
    if (!Engine::HasCurrent()) return;
    std::vector<CanvasRoot> roots;
    for (const SceneHandle& handle : Engine::Current().Scenes().LoadedScenes())
      if (Scene* scene = handle.Get())
        for (const auto& root : scene->Roots()) FindCanvasRoots(*root, roots);
    std::stable_sort(roots.begin(), roots.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
      return a.canvas->GetSortOrder() < b.canvas->GetSortOrder();
    });
    for (const CanvasRoot& root : roots)
      if (root.canvas->Enabled()) Add(*root.object, -1, Layout::CanvasRoot(), {});
  }

  // Places again every object that moved after `since`, with its subtree; nothing else is
  // visited but each node's one stamp.
  void PlaceMoved(std::uint64_t since) {
    std::size_t movedUntil = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      Node& node = nodes[i];
      if (node.parent < 0) continue;  // a canvas root covers the canvas wherever its rect says
      if (i >= movedUntil && node.object->RectChangedAt() <= since) continue;
      const Node& parent = nodes[static_cast<std::size_t>(node.parent)];
      node.placement = Layout::Child(parent.placement, node.object->Rect());
      node.clip = parent.clipBelow;
      node.clipBelow = ClipBelow(node);
      movedUntil = std::max<std::size_t>(movedUntil, node.end);
    }
  }

  // What is drawn: each node's graphics, unless its rectangle is empty or clipped away.
  void Emit(std::vector<PlacedGraphic>& out) const {
    out.clear();
    for (const Node& node : nodes) {
      if (node.graphicCount == 0) continue;
      const Rect rect = node.placement.OnCanvas();
      if (IsEmpty(rect) || (node.clip.on && IsEmpty(Intersect(rect, node.clip.rect)))) continue;
      for (std::uint32_t g = 0; g < node.graphicCount; ++g)
        out.push_back({graphics[node.firstGraphic + g], rect, node.clip.rect, node.clip.on});
    }
  }
};

}  // namespace

void DrawOrder::Collect(std::vector<PlacedGraphic>& out) {
  Tree tree;
  tree.Build();
  tree.Emit(out);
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
  std::uint64_t structure = 0;
  std::uint64_t rebuilds = 0;
  std::uint64_t updates = 0;
  Tree tree;
  std::vector<PlacedGraphic> graphics;
};
CurrentList& TheCurrentList() {
  return EngineContext::Current().Objects().GetOrAdd<CurrentList>([] { return std::make_shared<CurrentList>(); });
}
}  // namespace

const std::vector<PlacedGraphic>& DrawOrder::Current() {
  CurrentList& list = TheCurrentList();
  const std::uint64_t version = TreeChanges::Version();
  if (version == list.version) return list.graphics;
  const std::uint64_t structure = TreeChanges::StructureVersion();
  if (structure != list.structure) {
    list.tree.Build();
    list.structure = structure;
    ++list.rebuilds;
  } else {
    list.tree.PlaceMoved(list.version);
    ++list.updates;
  }
  list.tree.Emit(list.graphics);
  list.version = version;
  return list.graphics;
}

std::uint64_t DrawOrder::Rebuilds() noexcept { return TheCurrentList().rebuilds; }
std::uint64_t DrawOrder::Updates() noexcept { return TheCurrentList().updates; }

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
