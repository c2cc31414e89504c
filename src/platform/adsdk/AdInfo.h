#pragma once
// AdInfo: what the SDK tells about a banner that was loaded or used.
#include <string>

namespace platform::adsdk {

struct AdInfo {
  std::string adUnit;      // "banner"
  std::string adNetwork;   // the network that filled it
  std::string instanceId;  // unique per filled advert, e.g. "banner-2"
  std::string adSize;      // "standard", "large", "rectangle" or "smart"

  // "{adUnit: banner, adNetwork: simulated, instanceId: banner-2, adSize: standard}"
  std::string ToString() const;
  friend bool operator==(const AdInfo&, const AdInfo&) = default;
};

}  // namespace platform::adsdk
