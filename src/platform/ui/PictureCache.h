#pragma once
// PictureCache: decoded pictures by file, shared between scenes, and the sprites made from
// them. The cache holds a picture only while a sprite (or anyone) uses it, plus the most
// recently used ones up to a byte budget, so that memory follows the screens open and not
// the catalogue, while a screen opened again soon after does not decode again. Safe to use
// from any thread; two threads asking for the same file at once share one decoding.
#include <cstddef>
#include <filesystem>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/ui/Picture.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/Sprite.h"

namespace platform {

class PictureCache {
 public:
  // Recently used pictures kept beyond their last user: both catalogues' icons, or eight
  // 960x540 screenshots.
  static constexpr std::size_t kDefaultRecentBytes = 16u << 20;

  // The current engine's cache (on its worker threads too); it goes with the engine.
  // While no engine runs (scene validation), one cache of the process.
  static PictureCache& Global();

  // The decoded picture of `file`, decoding it unless it is in use or recent. Throws
  // PictureError naming the file when it cannot be read or decoded (a failure is not
  // cached: a later call retries).
  std::shared_ptr<const Picture> Load(const std::filesystem::path& file);
  // The shared sprite for asset path `relative` inside `assetsRoot`, decoded now. Throws
  // PictureError as Load does, and when the path is absolute or leaves the assets folder.
  std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& assetsRoot, const std::string& relative,
                                     float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit);
  // A sprite for `relative` that decodes on first use (see Sprite). Each call makes its
  // own sprite, so that one holder's shown pixels never stay with another. Only the size
  // is read now (once per file). Throws PictureError as LoadSprite does.
  std::shared_ptr<Sprite> DeferredSprite(const std::filesystem::path& assetsRoot, const std::string& relative,
                                         float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit);
  // The size of the picture in `file`, read from its header once per file.
  render::PictureSize SizeOf(const std::filesystem::path& file);

  // The file that asset path `relative` names inside `root`. Throws PictureError when the
  // path is empty, absolute, or leaves the root.
  static std::filesystem::path ResolveAssetPath(const std::filesystem::path& root, const std::string& relative);

  // Pictures alive (in use or recent).
  std::size_t PictureCount() const;
  // The bytes of pixels of the recent pictures kept, and their budget.
  std::size_t RecentBytes() const;
  void SetRecentBudget(std::size_t bytes);
  // Forgets every picture and sprite (they stay alive where they are still used).
  void Clear();

 private:
  using PictureFuture = std::shared_future<std::shared_ptr<const Picture>>;
  using Recent = std::list<std::pair<std::string, std::shared_ptr<const Picture>>>;
  struct Entry {
    std::weak_ptr<const Picture> picture;
    PictureFuture decoding;  // valid while one thread decodes it
    Recent::iterator recent;
    bool isRecent = false;
  };
  static std::string Key(const std::filesystem::path& file);
  // Under the lock: moves the picture to the front of the recent list and trims the list.
  void Touch(const std::string& key, Entry& entry, const std::shared_ptr<const Picture>& picture);
  void Trim();

  mutable std::mutex mutex_;
  std::map<std::string, Entry> pictures_;
  Recent recent_;
  std::size_t recentBytes_ = 0;
  std::size_t recentBudget_ = kDefaultRecentBytes;
  std::map<std::string, std::weak_ptr<Sprite>> sprites_;
  std::map<std::string, render::PictureSize> sizes_;
};

}  // namespace platform
