#pragma once
// ScrollView: scrolls its content vertically inside a viewport that clips it. The content
// must be a child of the viewport (the viewport is the scroll view's own object unless
// authored); its top edge rests at the viewport's top and moves up by the scroll offset,
// which is always between 0 and (content height - viewport height), so no gap opens at
// either end (a content shorter than the viewport stays at the top).
//
// The engine visits it every frame only while the content moves (a drag or a fling), and
// otherwise in the frames in which the tree changed, to keep the offset in range.
//
// A drag (see IScrollHandler) moves the content with the pointer; at the release it goes on
// at the drag's speed, slowing down by `decelerationRate` (the fraction of its speed kept
// after one second) until it stops or meets an end. A press stops it. The wheel moves it
// by `scrollSensitivity` reference units per notch. The viewport gets a RectMask when it
// has none.
//
// Authored fields: content, viewport (refs to objects), inertia, decelerationRate,
// scrollSensitivity.
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/IScrollHandler.h"

namespace platform {

class ScrollView : public Component, public IScrollHandler {
 public:
  // Its first frames look at the content once; after that it updates while it moves.
  ScrollView() { SetNeedsUpdate(true); }
  // How far the content is scrolled (reference units, 0 at the top).
  float GetOffset() const;
  // Scrolls to `offset`, clamped to the range; stops a fling. Throws MissingObject once
  // destroyed.
  void SetOffset(float offset);
  // Scrolls, as little as it takes, so that `target` (inside the content) lies wholly
  // inside the viewport, or its top edge at the viewport's top when it is taller.
  void ScrollIntoView(const Object& target);
  // The nearest scroll view on `object` or above it, or null.
  static ScrollView* Around(const Object& object);
  // The largest offset the content allows now.
  float MaxOffset() const;
  // Reference units per second, positive while the content moves up.
  float Velocity() const noexcept { return velocity_; }
  bool IsDragging() const noexcept { return dragging_; }
  bool IsMoving() const noexcept { return velocity_ != 0 || dragging_; }

  // The first active child of the content, in reading order, that shows in the viewport,
  // or null.
  Object* FirstChildInView() const;
  // Scrolls so that `child` of the content starts at the viewport's top, as far as the
  // range allows; stops a fling. Throws MissingObject once destroyed.
  void ScrollToChild(const Object& child);

  Object* Content() const { return content_.TryGet(); }
  Object& Viewport() const;
  // Setters throw MissingObject once destroyed. A null viewport means the own object.
  void SetContent(Object* content);
  void SetViewport(Object* viewport);
  void SetInertia(bool inertia);
  void SetDecelerationRate(float rate);
  void SetScrollSensitivity(float unitsPerNotch);

  void OnPointerPress(PointerEventData& eventData) override;
  bool OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  bool OnScroll(PointerEventData& eventData, float notches) override;

  static void DescribeFields(FieldList<ScrollView>& f);

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Geometry {
    float viewportTop = 0;
    float viewportHeight = 0;
    float contentTop = 0;
    float contentHeight = 0;
  };
  // One frame's work: the drag's speed, the fling, or keeping the offset in range.
  void Step();
  // False when there is no usable content (logged once when `report`).
  bool Measure(Geometry& geometry, bool report = false) const;
  void EnsureMask();
  // Moves the content to `offset` (clamped); answers the offset it took.
  float Place(float offset);

  Ref<Object> content_;
  Ref<Object> viewport_;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 100;

  bool dragging_ = false;
  float dragStartOffset_ = 0;
  float dragStartY_ = 0;
  float velocity_ = 0;
  float lastOffset_ = 0;
  mutable bool reported_ = false;
};

}  // namespace platform
