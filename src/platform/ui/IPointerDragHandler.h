#pragma once
// IPointerDragHandler: a component that follows the pointer from press to release (a
// slider). The nearest one at or above the hit raycast target, when active and enabled,
// takes the whole press: down, every move while held, and up.
namespace platform {

class PointerEventData;

class IPointerDragHandler {
 public:
  virtual ~IPointerDragHandler() = default;
  // Answers whether it takes this press; when it declines, the press goes on upwards.
  virtual bool OnPointerDown(PointerEventData& eventData) = 0;
  virtual void OnPointerDrag(PointerEventData& eventData) = 0;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace platform
