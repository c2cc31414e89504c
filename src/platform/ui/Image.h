#pragma once
// Image: draws a sprite (or, without one, a plain rectangle) in its colour. Simple drawing
// stretches the sprite over the rectangle; tiled drawing repeats it at its own size from
// the lower-left corner, cutting the last row and column. A tile's size in canvas units
// is the sprite's pixels times 100 / (its pixels-per-unit x the multiplier), so a larger
// multiplier makes smaller tiles. Scene files hold the drawing mode as "imageType" (0 simple,
// 1 tiled), since "type" names the component. With "preserveAspect" a simple image shows
// the whole sprite at its own aspect ratio, as large as fits, centred in the rectangle
// (the rest stays empty; hits still take the whole rectangle).
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

enum class ImageType { Simple = 0, Tiled = 1 };

class Image : public Graphic {
 public:
  // The canvas's pixels per unit: a sprite of 100 pixels per unit shows one pixel per
  // canvas unit.
  static constexpr float kReferencePixelsPerUnit = 100;

  // Setters throw MissingObject once the widget is destroyed.
  const std::shared_ptr<Sprite>& GetSprite() const noexcept { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  ImageType GetType() const noexcept { return type_; }
  void SetType(ImageType type);
  float GetPixelsPerUnitMultiplier() const noexcept { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float multiplier);
  bool PreservesAspect() const noexcept { return preserveAspect_; }
  void SetPreserveAspect(bool preserve);

  // Where a simple image draws inside `rect` (all of it unless it keeps its aspect).
  Rect DrawRect(const Rect& rect) const override;
  void PaintWith(GraphicPainter& painter) const override { painter.Paint(*this); }
  // The sprite's picture, the drawing mode, the tile size and the aspect switch.
  std::uint64_t ContentSignature() const override;

  // The size of one tile in canvas units (tiled drawing); zero without a sprite. The
  // multiplier counts as at least 0.01, so a zero never makes endless tiles.
  Vec2 TileSize() const;

  static void DescribeFields(FieldList<Image>& f);

 private:
  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  float pixelsPerUnitMultiplier_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace platform
