#pragma once
// Sprite: a picture as the UI shows it, with its pixels-per-unit (100 unless authored), so
// that its size in world units is known. Sprites are immutable and shared; scene files name
// them by asset path (see the field traits below).
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
  // A sprite whose picture file `file` (of the given size) is decoded when the picture is
  // first asked for, through the picture cache, and then kept with the sprite: a record
  // can carry pictures that only another screen shows without holding their pixels.
  // Throws std::invalid_argument for a size that is not positive.
  Sprite(std::filesystem::path file, int width, int height, float pixelsPerUnit, std::string assetPath);
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Size in pixels.
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  float PixelsPerUnit() const noexcept { return pixelsPerUnit_; }
  // Bounds in world units (pixels / pixels-per-unit), centred on the origin.
  SpriteBounds Bounds() const;
  // The picture, decoded now if it is not yet (on the calling thread). A file that no
  // longer decodes is logged as an error and shows as nothing (a transparent picture).
  const std::shared_ptr<const Picture>& GetPicture() const;
  // Whether the picture is decoded and held by the sprite.
  bool HasPixels() const;
  // The asset path it was loaded from, or "" for a sprite made in code.
  const std::string& AssetPath() const noexcept { return assetPath_; }

 private:
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const Picture> picture_;
  std::filesystem::path file_;  // of a sprite decoded on first use
  int width_;
  int height_;
  float pixelsPerUnit_;
  std::string assetPath_;
};

// A picture field: "images/mods/farm/icon.png" (relative to the assets folder; paths that
// leave it are refused), {"path": "...", "pixelsPerUnit": 100}, or null for none. The
// check, on a worker, decodes the picture once into the shared cache (kept until the
// scene activates) and fails with a clear message when it does not decode; the read, on
// the main thread, takes it from there.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static std::string Kind();
  static void Check(const SceneValue& value, FieldCheck& check);
  static void Read(const SceneValue& value, std::shared_ptr<Sprite>& out, const FieldResolve& resolve);
};

// A list of pictures that the screen authoring them does not show (a record's screenshots,
// shown by a window it opens): the check reads only each file's header, for its size and
// a clear message when it is missing or not a picture, and the read makes sprites that
// decode on first use (`FieldList::FieldWith<DeferredPictures>`).
struct DeferredPictures {
  static std::string Kind();
  static void Check(const SceneValue& value, FieldCheck& check);
  static void Read(const SceneValue& value, std::vector<std::shared_ptr<Sprite>>& out, const FieldResolve& resolve);
};

}  // namespace platform
