/*
 * Formats a placement's name, reward amount and reward name as text.
 */
#include "platform/adsdk/Placement.h"

namespace platform::adsdk {

std::string Placement::ToString() const {
  return "{placement: " + name + ", reward: " + std::to_string(rewardAmount) + " " + rewardName + "}";
}

}  // namespace platform::adsdk
