#pragma once
// BackKeyButton: marks the button (on the same object) that the back key presses while its
// scene is the topmost loaded one: a prompt's close button, a window's back button.
#include "platform/core/Component.h"

class BackKeyButton : public platform::Component {};
