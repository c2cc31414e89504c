#pragma once
// Sprite: a picture as the UI shows it, with its pixels-per-unit (100 unless authored), so
// that its size in world units is known. Sprites are immutable and shared; scene files name
// them by asset path (see the field traits below).
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Picture.h"

namespace platform {

// An axis-aligned box in world units.
struct SpriteBounds {
  Vec3 center;
  Vec3 size;
  Vec3 Extents() const { return {size.x / 2, size.y / 2, size.z / 2}; }
};

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100;

  // A sprite over the whole of `picture` (which must not be null). A pixels-per-unit of
  // zero or less is taken as the default.
  explicit Sprite(std::shared_ptr<const Picture> picture, float pixelsPerUnit = kDefaultPixelsPerUnit,
                  std::string assetPath = {});

  // Size in pixels.
  int Width() const noexcept { return picture_->Width(); }
  int Height() const noexcept { return picture_->Height(); }
  float PixelsPerUnit() const noexcept { return pixelsPerUnit_; }
  // Bounds in world units (pixels / pixels-per-unit), centred on the origin.
  SpriteBounds Bounds() const;
  const std::shared_ptr<const Picture>& GetPicture() const noexcept { return picture_; }
  // The asset path it was loaded from, or "" for a sprite made in code.
  const std::string& AssetPath() const noexcept { return assetPath_; }

 private:
  std::shared_ptr<const Picture> picture_;
  float pixelsPerUnit_;
  std::string assetPath_;
};

// A picture field: "images/mods/farm/icon.png" (relative to the assets folder; paths that
// leave it are refused), {"path": "...", "pixelsPerUnit": 100}, or null for none. The
// check, on a worker, decodes the picture once into the shared cache and fails with a
// clear message when it does not decode; the read, on the main thread, takes it from there.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static std::string Kind();
  static void Check(const SceneValue& value, FieldCheck& check);
  static void Read(const SceneValue& value, std::shared_ptr<Sprite>& out, const FieldResolve& resolve);
};

}  // namespace platform
