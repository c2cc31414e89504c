#pragma once
// ScreenLayout: lays every loaded scene out again for the screen's size, at once, when the
// screen is resized or turned. Each PortraitRect takes the rect of the new orientation, each
// layout group places its children again (inner groups before the groups around them), and
// each scroll view keeps the entry that was first in view at its top. Scenes that load later
// lay out for the screen as they wake. Main thread only.
namespace platform {

class ScreenLayout {
 public:
  // Lays out again when the screen's size changed since the last layout; answers whether it
  // did.
  static bool Follow();
  // Lays out again now.
  static void LayOutAgain();
};

}  // namespace platform
