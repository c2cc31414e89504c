#include "platform/ui/Image.h"

#include <algorithm>

namespace platform {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  CheckAlive();
  sprite_ = std::move(sprite);
}

void Image::SetType(ImageType type) {
  CheckAlive();
  type_ = type;
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
  CheckAlive();
  pixelsPerUnitMultiplier_ = multiplier;
}

Vec2 Image::TileSize() const {
  if (!sprite_) return {};
  float multiplier = std::max(pixelsPerUnitMultiplier_, 0.01f);
  float pixelsPerUnit = sprite_->PixelsPerUnit() / kReferencePixelsPerUnit * multiplier;
  return {static_cast<float>(sprite_->Width()) / pixelsPerUnit, static_cast<float>(sprite_->Height()) / pixelsPerUnit};
}

void Image::DescribeFields(FieldList<Image>& f) {
  f.Field("sprite", &Image::sprite_)
      .Field("color", &Image::color_)
      .Field("imageType", &Image::type_)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier_)
      .Field("raycastTarget", &Image::raycastTarget_);
}

}  // namespace platform
