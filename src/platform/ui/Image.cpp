/*
 * Holds what an image shows and works out the geometry for drawing it. Each setter marks the
 * graphic for repaint after a real change, and ContentSignature sums up the same settings together
 * with the picture that is ready now. TileSize feeds that signature, so a multiplier change shows
 * up there through the tile size.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace platform {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  CheckAlive();
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  MarkForRepaint();
}

void Image::SetType(ImageType type) {
  CheckAlive();
  if (type == type_) return;
  type_ = type;
  MarkForRepaint();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
  CheckAlive();
  if (multiplier == pixelsPerUnitMultiplier_) return;
  pixelsPerUnitMultiplier_ = multiplier;
  MarkForRepaint();
}

void Image::SetPreserveAspect(bool preserve) {
  CheckAlive();
  if (preserve == preserveAspect_) return;
  preserveAspect_ = preserve;
  MarkForRepaint();
}

std::uint64_t Image::ContentSignature() const {
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const auto& value) { MixSignature(hash, &value, sizeof(value)); };
  // A deferred sprite's picture arriving (or a sharper one) changes what is drawn.
  std::shared_ptr<const Picture> ready = sprite_ ? sprite_->ReadyPicture() : nullptr;
  // No sprite and a sprite whose picture is not ready both mix in 0, so the signature moves once a
  // picture with another id is ready.
  mix(ready ? ready->Id() : 0);
  mix(type_);
  mix(TileSize());
  mix(preserveAspect_);
  return hash;
}

Rect Image::DrawRect(const Rect& rect) const {
  if (!preserveAspect_ || !sprite_ || type_ != ImageType::Simple || rect.width <= 0 || rect.height <= 0) return rect;
  const float aspect = static_cast<float>(sprite_->Width()) / static_cast<float>(sprite_->Height());
  float width = rect.width;
  // Fits the width first, then the height if that is too tall. A 200 x 100 sprite in a 100 x 100
  // rectangle becomes 100 x 50, moved up by 25 to centre it.
  float height = width / aspect;
  if (height > rect.height) {
    height = rect.height;
    width = height * aspect;
  }
  return {rect.x + (rect.width - width) / 2, rect.y + (rect.height - height) / 2, width, height};
}

Vec2 Image::TileSize() const {
  if (!sprite_) return {};
  float multiplier = std::max(pixelsPerUnitMultiplier_, 0.01f);
  // A 64-pixel sprite at 100 pixels per unit with multiplier 2 gives 100 / 100 * 2 = 2, so a tile
  // is 32 units wide.
  float pixelsPerUnit = sprite_->PixelsPerUnit() / kReferencePixelsPerUnit * multiplier;
  return {static_cast<float>(sprite_->Width()) / pixelsPerUnit, static_cast<float>(sprite_->Height()) / pixelsPerUnit};
}

void Image::DescribeFields(FieldList<Image>& f) {
  f.Field("sprite", &Image::sprite_)
      .Field("color", &Image::color_)
      .Field("imageType", &Image::type_)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier_)
      .Field("preserveAspect", &Image::preserveAspect_)
      .Field("raycastTarget", &Image::raycastTarget_);
}

}  // namespace platform
