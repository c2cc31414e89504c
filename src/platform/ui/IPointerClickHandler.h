#pragma once
// IPointerClickHandler: a component that wants pointer clicks on its object. A click goes
// to the handlers on the hit raycast target's object first, then on its parents in turn,
// until one marks the event used. Only active and enabled components receive it.
namespace platform {

class PointerEventData;

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace platform
