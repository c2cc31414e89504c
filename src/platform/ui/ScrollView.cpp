#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectMask.h"

namespace platform {
namespace {
// Below this speed (reference units per second) a fling has stopped.
constexpr float kRestSpeed = 1;
// Longer frames than this count as this long, so a stalled frame does not throw the content.
constexpr float kMaxFrame = 0.1f;
}  // namespace

Object& ScrollView::Viewport() const {
  if (Object* viewport = viewport_.TryGet()) return *viewport;
  return GetObject();
}

void ScrollView::SetContent(Object* content) {
  CheckAlive();
  content_ = content;
  reported_ = false;
  velocity_ = 0;
  lastOffset_ = Place(GetOffset());
  SetNeedsUpdate(true);  // the next frame looks at the new content once
}

void ScrollView::SetViewport(Object* viewport) {
  CheckAlive();
  viewport_ = viewport;
  reported_ = false;
  EnsureMask();
  SetNeedsUpdate(true);
}

void ScrollView::SetInertia(bool inertia) {
  CheckAlive();
  inertia_ = inertia;
}

void ScrollView::SetDecelerationRate(float rate) {
  CheckAlive();
  decelerationRate_ = rate;
}

void ScrollView::SetScrollSensitivity(float unitsPerNotch) {
  CheckAlive();
  scrollSensitivity_ = unitsPerNotch;
}

void ScrollView::EnsureMask() {
  Object& viewport = Viewport();
  if (!viewport.IsDestroyed() && !viewport.GetComponent<RectMask>()) viewport.AddComponent<RectMask>();
}

bool ScrollView::Measure(Geometry& geometry, bool report) const {
  if (IsDestroyed()) return false;
  Object* content = content_.TryGet();
  Object& viewport = Viewport();
  if (!content || content->IsDestroyed() || content->Parent() != &viewport) {
    if (report && !reported_)
      log::Error("the scroll view on \"" + GetObject().Path() + "\" does not scroll: " +
                 (content ? "its content \"" + content->Path() + "\" is not a child of its viewport \"" +
                                viewport.Path() + "\""
                          : std::string("it has no content")));
    if (report) reported_ = true;
    return false;
  }
  const Rect view = Layout::PlacementOf(viewport).local;
  const Rect inner = content->Rect().Resolve(view);
  geometry = {view.y + view.height, view.height, inner.y + inner.height, inner.height};
  return true;
}

float ScrollView::MaxOffset() const {
  Geometry g;
  if (!Measure(g)) return 0;
  return std::max(0.0f, g.contentHeight - g.viewportHeight);
}

void ScrollView::ScrollIntoView(const Object& target) {
  const Rect view = Layout::ScreenRect(Viewport());
  const Rect shown = Layout::ScreenRect(target);
  // Canvas units, y up: a larger offset moves the content, and the target, up.
  float move = 0;
  if (shown.y + shown.height > view.y + view.height || shown.height > view.height)
    move = (view.y + view.height) - (shown.y + shown.height);
  else if (shown.y < view.y)
    move = view.y - shown.y;
  if (move != 0) SetOffset(GetOffset() + move);
}

ScrollView* ScrollView::Around(const Object& object) {
  for (const Object* at = &object; at; at = at->Parent())
    if (auto* view = at->GetComponent<ScrollView>()) return view;
  return nullptr;
}

float ScrollView::GetOffset() const {
  Geometry g;
  if (!Measure(g)) return 0;
  return g.contentTop - g.viewportTop;
}

float ScrollView::Place(float offset) {
  Geometry g;
  if (!Measure(g)) return 0;
  const float clamped =
      std::clamp(std::isfinite(offset) ? offset : 0.0f, 0.0f, std::max(0.0f, g.contentHeight - g.viewportHeight));
  // Already there: no write, as a moved rectangle redraws (the sum below may round off a
  // little even when nothing is to move).
  if (clamped == g.contentTop - g.viewportTop) return clamped;
  const float delta = g.viewportTop + clamped - g.contentTop;
  if (delta != 0) {
    Object& content = *content_.TryGet();
    content.SetPosition({content.Rect().position.x, content.Rect().position.y + delta});
  }
  return clamped;
}

void ScrollView::SetOffset(float offset) {
  CheckAlive();
  velocity_ = 0;
  lastOffset_ = Place(offset);
}

Object* ScrollView::FirstChildInView() const {
  if (Geometry g; !Measure(g)) return nullptr;
  const Rect view = Layout::ScreenRect(Viewport());
  // The first in reading order (the highest, then the leftmost): a recycling grid's
  // children are not in the order of the cells they stand in.
  Object* first = nullptr;
  Rect firstRect;
  for (const auto& child : content_.TryGet()->Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    const Rect rect = Layout::ScreenRect(*child);
    if (rect.y >= view.y + view.height || rect.y + rect.height <= view.y) continue;
    const float top = rect.y + rect.height;
    const float firstTop = firstRect.y + firstRect.height;
    if (!first || top > firstTop || (top == firstTop && rect.x < firstRect.x)) {
      first = child.get();
      firstRect = rect;
    }
  }
  return first;
}

void ScrollView::ScrollToChild(const Object& child) {
  CheckAlive();
  Geometry g;
  if (!Measure(g) || child.Parent() != content_.TryGet()) return;
  const Rect inner = content_.TryGet()->Rect().Resolve(Layout::PlacementOf(Viewport()).local);
  const Rect rect = child.Rect().Resolve({0, 0, inner.width, inner.height});
  // The child's top below the content's top, in the content's own units.
  SetOffset(inner.height - (rect.y + rect.height));
}

void ScrollView::Awake() {
  EnsureMask();
  lastOffset_ = Place(GetOffset());
  // At rest only a change of the tree can move the content's range.
  SetUpdatesOnTreeChanges(true);
}

void ScrollView::Update() {
  Step();
  // Every frame only while the content moves by itself or under a finger.
  SetNeedsUpdate(IsMoving());
}

void ScrollView::Step() {
  if (Geometry g; !Measure(g, true)) return;
  const float dt = std::min(Time::FrameDelta(), kMaxFrame);
  if (dragging_) {
    // The drag's speed, smoothed over a few frames, becomes the fling's at the release.
    const float offset = GetOffset();
    if (dt > 0) velocity_ = 0.5f * velocity_ + 0.5f * (offset - lastOffset_) / dt;
    lastOffset_ = offset;
    return;
  }
  if (velocity_ != 0 && dt > 0) {
    const float wanted = GetOffset() + velocity_ * dt;
    const float placed = Place(wanted);
    velocity_ *= std::pow(std::clamp(decelerationRate_, 0.0f, 1.0f), dt);
    // Meeting an end, or slowing to a crawl, ends the fling.
    if (placed != wanted || std::abs(velocity_) < kRestSpeed) velocity_ = 0;
    lastOffset_ = placed;
    return;
  }
  // The content may have grown or shrunk (a layout, a child hidden): keep it in range.
  const float offset = GetOffset();
  const float placed = Place(offset);
  lastOffset_ = placed;
}

void ScrollView::OnPointerPress(PointerEventData&) { velocity_ = 0; }

bool ScrollView::OnBeginDrag(PointerEventData& eventData) {
  Geometry g;
  if (!Measure(g)) return false;
  dragging_ = true;
  velocity_ = 0;
  dragStartOffset_ = g.contentTop - g.viewportTop;
  lastOffset_ = dragStartOffset_;
  // From where the pointer went down, so the content stays under the finger.
  dragStartY_ = eventData.PressPosition().y;
  OnDrag(eventData);
  SetNeedsUpdate(true);
  return true;
}

void ScrollView::OnDrag(PointerEventData& eventData) {
  if (!dragging_) return;
  Place(dragStartOffset_ + eventData.Position().y - dragStartY_);
}

void ScrollView::OnEndDrag(PointerEventData& eventData) {
  if (!dragging_) return;
  OnDrag(eventData);
  dragging_ = false;
  if (!inertia_) velocity_ = 0;
  lastOffset_ = GetOffset();
}

bool ScrollView::OnScroll(PointerEventData&, float notches) {
  if (!std::isfinite(notches) || notches == 0 || MaxOffset() <= 0) return false;
  velocity_ = 0;
  lastOffset_ = Place(GetOffset() + notches * scrollSensitivity_);
  return true;
}

void ScrollView::DescribeFields(FieldList<ScrollView>& f) {
  f.Field("content", &ScrollView::content_)
      .Field("viewport", &ScrollView::viewport_)
      .Field("inertia", &ScrollView::inertia_)
      .Field("decelerationRate", &ScrollView::decelerationRate_)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity_);
}

}  // namespace platform
