#pragma once
// CooldownButton: a button whose click reaches its listeners at most once per cool-down,
// so that a burst of taps starts a navigation or an install only once. Its `onClick` hides
// the base widget's event of the same name: every listener added through it is cooled
// down; one attached to the base widget's own event is not.
#include <memory>

#include "platform/base/Event.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"

class CooldownButton : public platform::Button {
 public:
  // Seconds after a delivered click during which further clicks are ignored.
  float cooldownTime = 0.3f;

  // The cooled-down click event; created, and wired to the base click, on first need.
  platform::Event<>& onClick();
  // Replaces the event: the current one loses all its listeners first.
  void SetOnClick(std::unique_ptr<platform::Event<>> value);

  static void DescribeFields(platform::FieldList<CooldownButton>& fields);

 protected:
  void Awake() override;

 private:
  void EnsureOnClick();
  void HandleButtonClick();

  float nextClickTime = 0;
  std::unique_ptr<platform::Event<>> _onClick;
};
