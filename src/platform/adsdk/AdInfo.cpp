/*
 * Renders a banner's details on one line; an empty field leaves nothing after its colon.
 */
#include "platform/adsdk/AdInfo.h"

namespace platform::adsdk {

std::string AdInfo::ToString() const {
  return "{adUnit: " + adUnit + ", adNetwork: " + adNetwork + ", instanceId: " + instanceId + ", adSize: " + adSize +
         "}";
}

}  // namespace platform::adsdk
