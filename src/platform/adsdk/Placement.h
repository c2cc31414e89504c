#pragma once
// Placement: the rewarded-video placement a notification concerns, with its reward.
#include <string>

namespace platform::adsdk {

struct Placement {
  std::string name = "DefaultRewardedVideo";
  std::string rewardName = "Reward";
  int rewardAmount = 1;

  // "{placement: DefaultRewardedVideo, reward: 1 Reward}"
  std::string ToString() const;
  friend bool operator==(const Placement&, const Placement&) = default;
};

}  // namespace platform::adsdk
