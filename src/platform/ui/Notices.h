#pragma once
// Notices: short messages over the screen that tell the user what just went wrong and
// what to do about it. One shows at a time and the others wait in order; a notice goes
// after kShowSeconds, on a tap on it, or on the back key (Dismiss). Only the notice itself
// takes clicks, so a tap anywhere else reaches the screen below. It keeps clear of the
// reserved bottom edge (where a banner shows). Each engine has its own board, built on first
// use on a canvas of its own in the persistent scene, below the adverts:
//   Notices                      the canvas (sort order kSortOrder)
//     Notice                     a light frame, centred near the bottom; a tap dismisses it
//       Card                     the dark card inside it
//       Label
// The caller gives the text already in the user's language. Main thread only.
#include <cstddef>
#include <deque>
#include <string>

#include "platform/core/Ref.h"

namespace platform {

class Engine;
class Object;
class Text;

class Notices {
 public:
  static constexpr int kSortOrder = 31000;
  static constexpr double kShowSeconds = 4;
  // More waiting than this and the oldest waiting one is dropped: a burst of failures
  // must not keep the screen busy for minutes.
  static constexpr std::size_t kMaxWaiting = 4;

  // The board of `engine`, made on first use; it lives as long as the engine.
  static Notices& Of(Engine& engine);
  // Shows `text` on the current engine's board; without an engine it is only logged.
  static void Show(std::string text);

  explicit Notices(Engine& engine);
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;

  // Shows `text` now, or after those before it. A text equal to the one on screen or to
  // one already waiting is not queued twice. Empty texts are ignored.
  void Push(std::string text);
  // Takes the notice on screen away (the next one follows); false when none was shown.
  bool Dismiss();
  bool IsShowing() const noexcept { return showing_; }
  // The text on screen, or empty.
  const std::string& Showing() const noexcept { return text_; }
  std::size_t Waiting() const noexcept { return waiting_.size(); }

  // Canvas units at the bottom of the screen that a notice must not cover (a banner's
  // strip there); the notice sits above them.
  void ReserveBottom(float units);

 private:
  void Build();
  void Place();
  void ShowNext();
  void Hide();
  void Tick();
  double Due() const;

  Engine& engine_;
  std::deque<std::string> waiting_;
  std::string text_;
  bool showing_ = false;
  double shownAt_ = 0;
  float reservedBottom_ = 0;
  Ref<Object> root_;
  Ref<Object> card_;
  Ref<Text> label_;
};

}  // namespace platform
