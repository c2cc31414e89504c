#pragma once
// IScrollHandler: a component that scrolls what lies below it (a scroll view). The event
// system gives the nearest active and enabled one at or above the pressed object:
//   - OnPointerPress for every press below it (a scroll view stops a fling there);
//   - the drag, once the pointer has moved more than EventSystem::kDragThreshold from where
//     it went down: OnBeginDrag, OnDrag for each move, OnEndDrag at the release. The press
//     then clicks nothing;
//   - the mouse wheel over it: OnScroll with the notches turned (positive: towards the
//     user, i.e. further down the content).
namespace platform {

class PointerEventData;

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnPointerPress(PointerEventData& eventData) = 0;
  // Answers whether it takes the drag; when it declines, the next one up is asked.
  virtual bool OnBeginDrag(PointerEventData& eventData) = 0;
  virtual void OnDrag(PointerEventData& eventData) = 0;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
  // Answers whether it used the wheel; when not, the next one up is asked.
  virtual bool OnScroll(PointerEventData& eventData, float notches) = 0;
};

}  // namespace platform
