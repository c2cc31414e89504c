/*
 * Forwards each query to the current event system, looked up afresh on every call, so nothing is
 * cached here and a missing one gives false or a zero position.
 */
#include "platform/ui/Input.h"

#include "platform/ui/EventSystem.h"

namespace platform {

bool Input::GetPointerDown() {
  auto* events = EventSystem::Current();
  return events && events->PointerDownThisFrame();
}

bool Input::GetPointerUp() {
  auto* events = EventSystem::Current();
  return events && events->PointerUpThisFrame();
}

bool Input::GetPointer() {
  auto* events = EventSystem::Current();
  return events && events->PointerHeld();
}

Vec2 Input::PointerPosition() {
  auto* events = EventSystem::Current();
  return events ? events->PointerPosition() : Vec2{};
}

}  // namespace platform
