#pragma once
// BlockRaycastScript: a click catcher. A pointer click on its element is marked used, so it
// goes no further up the hierarchy; nothing else happens. Its object needs a raycast target
// (a transparent Image will do) to be hit at all.
#include "platform/core/Component.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/PointerEventData.h"

class BlockRaycastScript : public platform::Component, public platform::IPointerClickHandler {
 public:
  void OnPointerClick(platform::PointerEventData& eventData) override { eventData.Use(); }
};
