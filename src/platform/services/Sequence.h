#pragma once
// Sequence: tween steps played one after another by the frame loop (the engine's late
// phase), from the frame it was created in. A sequence is linked to a target object:
// when that object is destroyed the sequence stops where it is and calls nothing more.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/base/Math.h"
#include "platform/services/Ease.h"

namespace platform {

class Object;

class Sequence : public std::enable_shared_from_this<Sequence> {
 public:
  // A sequence that plays at once on the current engine, linked to `target`. The engine
  // keeps it alive while it plays; the caller may drop the pointer.
  static std::shared_ptr<Sequence> Create(Object& target);

  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;

  // Appends a tween of `object`'s local scale from whatever it is when the step begins to
  // `to`, over `seconds` of frame time.
  Sequence& AppendScale(Object& object, Vec3 to, float seconds, Ease ease = kDefaultEase);
  // Appends a call of `callback`; an error it throws is logged and ends the sequence.
  Sequence& AppendCallback(std::function<void()> callback);

  // Stops the sequence without running what is left.
  void Kill();
  bool IsPlaying() const noexcept { return playing_; }
  bool IsComplete() const noexcept { return complete_; }

 private:
  struct Step {
    std::weak_ptr<Object> object;  // scale steps only
    Vec3 from;
    Vec3 to;
    float seconds = 0;
    Ease ease = kDefaultEase;
    std::function<void()> callback;
    bool begun = false;
  };

  Sequence() = default;
  void Advance();
  void Stop();
  bool TargetGone() const;

  Engine* engine_ = nullptr;
  HookId hook_ = 0;
  std::weak_ptr<Object> target_;
  std::vector<Step> steps_;
  std::size_t current_ = 0;
  double stepStart_ = 0;
  bool playing_ = true;
  bool complete_ = false;
};

}  // namespace platform
