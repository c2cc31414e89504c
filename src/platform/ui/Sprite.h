#pragma once
// Sprite: a picture as the UI shows it, with its pixels-per-unit (100 unless authored), so
// that its size in world units is known. Sprites are immutable and shared; scene files name
// them by asset path (see the field traits below).
#include <atomic>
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
  // A deferred sprite: its picture file `file` (of the given size) is decoded through the
  // picture cache when it is first drawn, off the main thread and at the size drawn, and
  // held only while it shows (and then within the cache's budget): a record can carry
  // pictures that only another screen, or another part of a grid, shows without holding
  // their pixels. Throws std::invalid_argument for a size that is not positive.
  // With `sizeWhenFetched` (a served picture, see ServedPictures) the size given is a
  // placeholder until the picture is fetched; from then on the sprite has the picture's
  // own size, so that the image showing it lays it out again.
  Sprite(std::filesystem::path file, int width, int height, float pixelsPerUnit, std::string assetPath,
         bool sizeWhenFetched = false);
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Size in pixels.
  int Width() const noexcept;
  int Height() const noexcept;
  float PixelsPerUnit() const noexcept { return pixelsPerUnit_; }
  // Bounds in world units (pixels / pixels-per-unit), centred on the origin.
  SpriteBounds Bounds() const;
  // The picture at full size, decoded now if it is not yet (on the calling thread), and
  // from then on held by the sprite. A file that no longer decodes is logged as an error
  // and shows as nothing (a transparent picture). Drawing goes through PictureToDraw.
  const std::shared_ptr<const Picture>& GetPicture() const;
  // Whether the picture is decoded and held by the sprite (GetPicture was called).
  bool HasPixels() const;
  // Whether its pixels are decoded when drawn (see the constructor).
  bool IsDeferred() const noexcept { return !file_.empty(); }

  // The picture to draw over `width` x `height` pixels (main thread). A sprite made from a
  // picture, or holding one, answers it. A deferred sprite asks the picture cache for its
  // picture halved as often as still covers that size: null while it is decoded (a repaint
  // follows), or a smaller one meanwhile; `pending` then says so.
  std::shared_ptr<const Picture> PictureToDraw(float width, float height, bool* pending = nullptr) const;
  // The picture PictureToDraw would draw now at the best size held, without decoding.
  std::shared_ptr<const Picture> ReadyPicture() const;
  // The halvings of the picture that still cover `width` x `height` pixels (0 to 3).
  int ShrinkFor(float width, float height) const noexcept;
  // The asset path it was loaded from, or "" for a sprite made in code.
  const std::string& AssetPath() const noexcept { return assetPath_; }

 private:
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const Picture> picture_;
  std::filesystem::path file_;  // of a deferred sprite
  std::string key_;             // file_ as the picture cache knows it, made once
  // Takes the fetched picture's size once it is known.
  void LearnSize() const noexcept;
  mutable std::atomic<int> width_;
  mutable std::atomic<int> height_;
  mutable std::atomic<bool> sizePending_;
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

// A picture that a record carries, which the screen shows only as far as it draws it (a
// catalogue entry's icon): the check reads only the file's header, for its size and a
// clear message when it is missing or not a picture, and the read makes a deferred sprite
// (`FieldList::FieldWith<DeferredPicture>`). A checker that only validates decodes it
// once and lets it go, so that a broken picture is still found.
struct DeferredPicture {
  static std::string Kind();
  static void Check(const SceneValue& value, FieldCheck& check);
  static void Read(const SceneValue& value, std::shared_ptr<Sprite>& out, const FieldResolve& resolve);
};

// A list of pictures that the screen authoring them does not show (a record's screenshots,
// shown by a window it opens), checked and read as DeferredPicture each.
struct DeferredPictures {
  static std::string Kind();
  static void Check(const SceneValue& value, FieldCheck& check);
  static void Read(const SceneValue& value, std::vector<std::shared_ptr<Sprite>>& out, const FieldResolve& resolve);
};

}  // namespace platform
