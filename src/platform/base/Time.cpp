#include "platform/base/Time.h"

#include <utility>

namespace platform {
namespace {
const FrameTimes* current = nullptr;
}  // namespace

float Time::Now() { return current ? static_cast<float>(current->now) : 0.0f; }
float Time::FrameDelta() { return current ? static_cast<float>(current->delta) : 0.0f; }
unsigned long long Time::FrameCount() { return current ? current->frame : 0; }

const FrameTimes* Time::MakeCurrent(const FrameTimes* times) noexcept { return std::exchange(current, times); }

}  // namespace platform
