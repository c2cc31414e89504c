#pragma once
// PictureCache: decoded pictures by file, decoded once and shared between scenes, and the
// sprites made from them. Safe to use from any thread; two threads asking for the same
// file at once share one decoding.
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/Picture.h"
#include "platform/ui/Sprite.h"

namespace platform {

class PictureCache {
 public:
  // The current engine's cache (on its worker threads too); it goes with the engine.
  // While no engine runs (scene validation), one cache of the process.
  static PictureCache& Global();

  // The decoded picture of `file`, decoding it on first use. Throws PictureError naming the
  // file when it cannot be read or decoded (a failure is not cached: a later call retries).
  std::shared_ptr<const Picture> Load(const std::filesystem::path& file);
  // The shared sprite for asset path `relative` inside `assetsRoot`. Throws PictureError as
  // Load does, and when the path is absolute or leaves the assets folder.
  std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& assetsRoot, const std::string& relative,
                                     float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit);

  // The file that asset path `relative` names inside `root`. Throws PictureError when the
  // path is empty, absolute, or leaves the root.
  static std::filesystem::path ResolveAssetPath(const std::filesystem::path& root, const std::string& relative);

  std::size_t PictureCount() const;
  // Forgets every picture and sprite (they stay alive where they are still used).
  void Clear();

 private:
  using PictureFuture = std::shared_future<std::shared_ptr<const Picture>>;
  static std::string Key(const std::filesystem::path& file);

  mutable std::mutex mutex_;
  std::map<std::string, PictureFuture> pictures_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace platform
