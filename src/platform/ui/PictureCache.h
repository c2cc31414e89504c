#pragma once
// PictureCache: decoded pictures by file, shared between scenes, and the sprites made from
// them. The cache holds a picture only while a sprite (or anyone) uses it, plus the most
// recently used ones up to a byte budget, so that memory follows the screens open and not
// the catalogue, while a screen opened again soon after does not decode again. Safe to use
// from any thread; two threads asking for the same file at once share one decoding.
//
// Pictures drawn from a deferred sprite come through Request: decoded on a worker when first
// drawn, at the size drawn (halved up to three times), held by the renderer while they show
// and then only within the budget.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

  // The decoded picture of `file` at its full size, decoding it unless it is in use or
  // recent. Throws PictureError naming the file when it cannot be read or decoded (a
  // failure is not cached: a later call retries).
  std::shared_ptr<const Picture> Load(const std::filesystem::path& file);
  // The picture of `file` (whose Key is `key`) with its sides halved at most `shrink` times,
  // when one is held. Otherwise it starts decoding it at that size on a worker of the
  // current engine (once at a time; a repaint follows when it is ready) and answers the
  // smaller picture held meanwhile, or null. Without an engine's workers it decodes now. A
  // file that does not decode is logged once and answered by a transparent picture from
  // then on, until Clear.
  // `pending`, when given, tells whether a better picture is on its way.
  std::shared_ptr<const Picture> Request(const std::string& key, const std::filesystem::path& file, int shrink,
                                         bool* pending = nullptr);
  // What Request would answer now at the best size held, without starting anything.
  std::shared_ptr<const Picture> Peek(const std::string& key) const;
  // The decodings Request started that have not finished, and a wait for none to be left
  // (a screenshot shows what its frame asked for).
  std::size_t DecodesRunning() const;
  void WaitForDecodes();
  // The shared sprite for asset path `relative` inside `assetsRoot`, decoded now. Throws
  // PictureError as Load does, and when the path is absolute or leaves the assets folder.
  std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& assetsRoot, const std::string& relative,
                                     float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit);
  // A sprite for `relative` that decodes on first use (see Sprite). Each call makes its
  // own sprite, so that one holder's shown pixels never stay with another. Only the size
  // is read now (once per file). Throws PictureError as LoadSprite does.
  std::shared_ptr<Sprite> DeferredSprite(const std::filesystem::path& assetsRoot, const std::string& relative,
                                         float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit);
  // The size of the picture in `file`, read from its header once per file; for a served
  // picture (ServedPictures) the placeholder size, its file not being fetched yet.
  render::PictureSize SizeOf(const std::filesystem::path& file);
  // The size of served picture `key` once it has been fetched.
  std::optional<render::PictureSize> ServedSize(const std::string& key) const;

  // The name the cache knows `file` by: its absolute path, normalised as text. No link is
  // followed (that would cost system calls per picture), so two spellings through a link
  // only decode twice.
  static std::string Key(const std::filesystem::path& file);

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
    int shrink = 0;          // the halvings of `picture`
    PictureFuture decoding;  // valid while one thread decodes it at full size
    bool requested = false;  // a worker decodes it for Request
    bool failed = false;     // Request's decoding failed: not tried again
    Recent::iterator recent;
    bool isRecent = false;
  };
  // Under the lock: moves the picture to the front of the recent list (in place of an
  // older size of it) and trims the list.
  void Touch(const std::string& key, Entry& entry, const std::shared_ptr<const Picture>& picture);
  void Trim();
  // Whether nothing holds the entry any more.
  static bool Unused(const Entry& entry);
  // Decodes for Request (on a worker, or here) and files the result.
  void DecodeRequested(const std::string& key, const std::filesystem::path& file, int shrink);
  static const std::shared_ptr<const Picture>& Transparent();
  // The file to decode for `file`: itself, or a served picture's file fetched into the
  // disk cache (throws PictureError when it cannot be had).
  std::filesystem::path FileToDecode(const std::string& key, const std::filesystem::path& file);

  mutable std::mutex mutex_;
  std::map<std::string, Entry> pictures_;
  Recent recent_;
  std::size_t recentBytes_ = 0;
  std::size_t recentBudget_ = kDefaultRecentBytes;
  std::map<std::string, std::weak_ptr<Sprite>> sprites_;
  std::map<std::string, render::PictureSize> sizes_;
  std::map<std::string, render::PictureSize> servedSizes_;
  // The last pictures workers decoded, held until Request hands them out: a budget smaller
  // than a screen's pictures must not let them go before they are drawn (and decode them
  // again every frame). Bounded, for pictures whose sprite is not drawn again.
  static constexpr std::size_t kHeldArrivals = 16;
  std::list<std::shared_ptr<const Picture>> arrived_;
  std::size_t decodesRunning_ = 0;
  std::condition_variable decoded_;
};

}  // namespace platform
