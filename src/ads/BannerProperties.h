#pragma once
// BannerProperties: a banner as the app asks for it, a size and a position. A plain value,
// authored in scene files as {"Size": 1, "Position": 0}. A record never constructed
// explicitly holds 0 in both fields, which is no BannerSize.
#include "ads/BannerPosition.h"
#include "ads/BannerSize.h"
#include "platform/scene/Fields.h"

namespace Quennet::Ads {

struct BannerProperties {
  BannerSize Size{};
  BannerPosition Position{};

  BannerProperties() = default;
  BannerProperties(BannerSize size, BannerPosition pos) : Size(size), Position(pos) {}

  static void DescribeFields(platform::FieldList<BannerProperties>& f) {
    f.Field("Size", &BannerProperties::Size).Field("Position", &BannerProperties::Position);
  }
  friend bool operator==(const BannerProperties&, const BannerProperties&) = default;
};

}  // namespace Quennet::Ads
