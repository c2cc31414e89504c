/*
 * Puts a time gate between the base button's click event and a second event that listeners are
 * given.
 */
#include "shell/CooldownButton.h"

#include "platform/base/Time.h"

platform::Event<>& CooldownButton::onClick() {
  EnsureOnClick();
  return *_onClick;
}

void CooldownButton::SetOnClick(std::unique_ptr<platform::Event<>> value) {
  if (_onClick) _onClick->RemoveAllListeners();
  _onClick = std::move(value);
}

void CooldownButton::Awake() {
  EnsureOnClick();
  Button::Awake();
}

// Whichever comes first, the creation hook or the first read of onClick, wires the
// handler; it happens once.
void CooldownButton::EnsureOnClick() {
  if (_onClick) return;
  _onClick = std::make_unique<platform::Event<>>();
  BaseClickEvent().AddListener(this, &CooldownButton::HandleButtonClick);
}

void CooldownButton::HandleButtonClick() {
  const float t = platform::Time::Now();
  // With a cool-down of 0.3, a click delivered at 10.0 blocks those before 10.3. One dropped at
  // 10.2 does not extend the wait.
  if (t < nextClickTime) return;
  // Set before the listeners run, so a click raised from inside one is already gated.
  nextClickTime = t + cooldownTime;
  _onClick->Invoke();
}

void CooldownButton::DescribeFields(platform::FieldList<CooldownButton>& fields) {
  fields.Inherit<platform::Button>().Field("cooldownTime", &CooldownButton::cooldownTime);
}
