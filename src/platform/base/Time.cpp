/*
 * Each query looks up the current engine context's FrameTimes afresh, so answers follow whichever
 * engine is current; times are kept as double and narrowed to float only on return.
 */
#include "platform/base/Time.h"

#include "platform/base/EngineContext.h"

namespace platform {
namespace {
const FrameTimes* Current() noexcept { return EngineContext::Current().Link<const FrameTimes>(); }
}  // namespace

float Time::Now() {
  const FrameTimes* current = Current();
  return current ? static_cast<float>(current->now) : 0.0f;
}
float Time::FrameDelta() {
  const FrameTimes* current = Current();
  return current ? static_cast<float>(current->delta) : 0.0f;
}
unsigned long long Time::FrameCount() {
  const FrameTimes* current = Current();
  return current ? current->frame : 0;
}

}  // namespace platform
