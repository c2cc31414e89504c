/*
 * Plays a list of scale tweens and callbacks from a late-phase engine hook. Create registers the
 * hook, the Append methods fill the list, and Advance runs once per hook call, finishing as many
 * steps as the elapsed time covers. Every way of ending goes through Stop, which unregisters the
 * hook. Steps have to be appended before the first Advance, since an empty list completes at once.
 */
#include "platform/services/Sequence.h"

#include "platform/base/Log.h"
#include "platform/core/Object.h"

namespace platform {
namespace {

// Frame times are sums of 1/60 s steps; this absorbs their rounding at a step's end.
constexpr double kTimeSlack = 1e-6;

bool Gone(const std::weak_ptr<Object>& object) {
  auto locked = object.lock();
  return !locked || locked->IsDestroyed();
}

Vec3 Lerp(Vec3 from, Vec3 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

}  // namespace

std::shared_ptr<Sequence> Sequence::Create(Object& target) {
  std::shared_ptr<Sequence> sequence(new Sequence());
  Engine& engine = Engine::Current();
  sequence->engine_ = &engine;
  sequence->target_ = target.weak_from_this();
  sequence->stepStart_ = engine.Now();
  // The hook's lambda holds a shared_ptr to the sequence, which keeps it alive until Stop removes
  // the hook.
  sequence->hook_ = engine.AddHook(FramePhase::Late, [sequence] { sequence->Advance(); });
  return sequence;
}

Sequence& Sequence::AppendScale(Object& object, Vec3 to, float seconds, Ease ease) {
  Step step;
  step.object = object.weak_from_this();
  step.to = to;
  step.seconds = seconds;
  step.ease = ease;
  steps_.push_back(std::move(step));
  return *this;
}

// `callback` must not be empty: Advance tells the two kinds of step apart by it, and would take an
// empty one for a scale step without an object and stop.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Step step;
  step.callback = std::move(callback);
  steps_.push_back(std::move(step));
  return *this;
}

void Sequence::Kill() { Stop(); }

bool Sequence::TargetGone() const { return Gone(target_); }

void Sequence::Advance() {
  if (!playing_) return;
  if (TargetGone()) return Stop();
  const double now = engine_->Now();
  while (current_ < steps_.size()) {
    Step& step = steps_[current_];
    if (step.callback) {
      ++current_;
      try {
        step.callback();
      } catch (...) {
        log::UnhandledCurrent();
        return Stop();
      }
      // The callback may have killed the sequence or destroyed its target, so both are checked
      // again before another step runs.
      if (!playing_ || TargetGone()) return Stop();
      continue;
    }
    auto object = step.object.lock();
    if (!object || object->IsDestroyed()) return Stop();
    // The start scale is read here and not when appending, so a step continues from where earlier
    // steps or other code left the object.
    if (!step.begun) {
      step.begun = true;
      step.from = object->Rect().scale;
    }
    const double elapsed = now - stepStart_;
    // A step of zero seconds skips the division below and jumps straight to its end scale.
    if (step.seconds > 0 && elapsed + kTimeSlack < step.seconds) {
      float t = static_cast<float>(elapsed / step.seconds);
      object->SetScale(Lerp(step.from, step.to, Evaluate(step.ease, t)));
      return;
    }
    object->SetScale(step.to);
    // Adds the planned length rather than taking `now`, so overshoot carries over. With two steps
    // of 0.1 s started at 0 and a frame at 0.15, the second starts at 0.1 and is already half way.
    stepStart_ += step.seconds;
    ++current_;
  }
  // Set just here, so a sequence that was killed, lost an object or threw stays incomplete.
  complete_ = true;
  Stop();
}

void Sequence::Stop() {
  if (!playing_) return;
  playing_ = false;
  // The engine owns the hook; a sequence kept past its engine has nothing to remove.
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveHook(hook_);
}

}  // namespace platform
