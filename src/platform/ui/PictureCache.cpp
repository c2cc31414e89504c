/*
 * Decodes picture files and shares the results between threads, under one mutex that is released
 * while files are fetched, probed or decoded. An entry knows its picture only weakly: recent_ owns
 * the lately used ones up to a byte budget, arrived_ holds those just decoded on request, and
 * otherwise a picture lives as long as its users. Load blocks until it has the full size; Request
 * answers with what is held, normally leaves the decoding to a worker, and is asked again later.
 * Touch and Trim keep recent_ and its byte count in step and need the mutex held.
 */
#include "platform/ui/PictureCache.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "platform/async/MainThread.h"
#include "platform/base/EngineContext.h"
#include "platform/base/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ServedPictures.h"

namespace platform {
namespace {

std::size_t BytesOf(const Picture& picture) { return picture.Pixels().size(); }

}  // namespace

PictureCache& PictureCache::Global() {
  // The root context's while no engine runs.
  return EngineContext::OfThisThread().Objects().GetOrAdd<PictureCache>([] { return std::make_shared<PictureCache>(); });
}

// Purely textual apart from the current directory, so "a/../b.png" and "b.png" share an entry. If
// the absolute path cannot be formed, the path as given serves.
std::string PictureCache::Key(const std::filesystem::path& file) {
  if (file.is_absolute()) return file.lexically_normal().string();
  std::error_code ignored;
  auto absolute = std::filesystem::absolute(file, ignored);
  return (absolute.empty() ? file : absolute).lexically_normal().string();
}

const std::shared_ptr<const Picture>& PictureCache::Transparent() {
  static const std::shared_ptr<const Picture> nothing = Picture::Solid(1, 1, 0, 0, 0, 0);
  return nothing;
}

// An entry may be erased only when it carries nothing: no live picture, no decoding under way, no
// remembered failure and no place in recent_.
bool PictureCache::Unused(const Entry& entry) {
  return entry.picture.expired() && !entry.decoding.valid() && !entry.requested && !entry.failed && !entry.isRecent;
}

std::shared_ptr<const Picture> PictureCache::Load(const std::filesystem::path& file) {
  const std::string key = Key(file);
  std::promise<std::shared_ptr<const Picture>> promise;
  PictureFuture pending;
  {
    std::lock_guard lock(mutex_);
    Entry& entry = pictures_[key];
    // Only the full size will do here; a shrunken picture left by Request is decoded again.
    if (auto picture = entry.picture.lock(); picture && entry.shrink == 0) {
      Touch(key, entry, picture);
      return picture;
    }
    if (entry.decoding.valid()) {
      pending = entry.decoding;
    } else {
      // Published before the lock is released, so that a second caller finds the future and waits
      // instead of decoding too.
      entry.decoding = promise.get_future().share();
    }
  }
  // Another thread is decoding it: share its result.
  if (pending.valid()) return pending.get();
  try {
    auto picture = render::DecodePictureFile(FileToDecode(key, file));
    {
      std::lock_guard lock(mutex_);
      Entry& entry = pictures_[key];
      entry.picture = picture;
      entry.shrink = 0;
      entry.decoding = {};
      Touch(key, entry, picture);
    }
    promise.set_value(picture);
    return picture;
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      if (auto found = pictures_.find(key); found != pictures_.end()) {
        // Cleared before the promise fails: the waiters get the exception, while a later Load
        // starts afresh, since failures here are not remembered.
        found->second.decoding = {};
        if (Unused(found->second)) pictures_.erase(found);
      }
    }
    promise.set_exception(std::current_exception());
    throw;
  }
}

std::shared_ptr<const Picture> PictureCache::Request(const std::string& key, const std::filesystem::path& file,
                                                     int shrink, bool* pending) {
  shrink = std::clamp(shrink, 0, render::kMaxPictureShrink);
  std::shared_ptr<const Picture> held;
  {
    std::lock_guard lock(mutex_);
    Entry& entry = pictures_[key];
    if (pending) *pending = false;
    // A failed file is not tried again until Clear.
    if (entry.failed) return Transparent();
    held = entry.picture.lock();
    if (held) {
      Touch(key, entry, held);
      // A higher shrink means a smaller picture. One held at 1 serves a request for 2, but one
      // held at 2 is only a stopgap for a request for 1, returned while the larger one is decoded.
      if (entry.shrink <= shrink) {
        arrived_.remove(held);
        return held;
      }
    }
    if (pending) *pending = true;
    // One request runs per entry, whatever shrink it was made with; a caller who needs a larger
    // picture has to ask again once it is done.
    if (entry.requested) return held;
    entry.requested = true;
    // Counted before the work is queued, so that WaitForDecodes cannot miss it.
    ++decodesRunning_;
  }
  if (!mainthread::HasQueues()) {
    // Decodes on this thread, with the lock already released because DecodeRequested takes it; the
    // second call then picks up the picture or the failure.
    DecodeRequested(key, file, shrink);
    return Request(key, file, shrink, pending);
  }
  mainthread::RunOnWorker([this, key, file, shrink] {
    DecodeRequested(key, file, shrink);
    // Wakes the main thread's loop and makes its next frame look again.
    mainthread::Post([] { Graphic::MarkOutsideChange(); });
  });
  return held;
}

void PictureCache::DecodeRequested(const std::string& key, const std::filesystem::path& file, int shrink) {
  std::shared_ptr<const Picture> picture;
  std::string failure;
  try {
    picture = render::DecodePictureFile(FileToDecode(key, file), shrink);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // Once: the entry remembers the failure, so the frames after do not try again.
  if (!failure.empty()) log::Error("A picture shows as nothing: " + failure);
  {
    std::lock_guard lock(mutex_);
    Entry& entry = pictures_[key];
    entry.requested = false;
    if (picture) {
      // A larger picture decoded meanwhile (by Load) stays.
      auto current = entry.picture.lock();
      if (!current || entry.shrink > shrink) {
        entry.picture = picture;
        entry.shrink = shrink;
        // A strong reference until Request collects it: a picture bigger than the whole budget is
        // trimmed as soon as Touch adds it, and would otherwise be gone before anyone asked.
        arrived_.push_back(picture);
        if (arrived_.size() > kHeldArrivals) arrived_.pop_front();
        Touch(key, entry, picture);
      }
    } else {
      entry.failed = true;
    }
    // Before the waiters wake: what they find held must be what the cache holds.
    picture.reset();
    --decodesRunning_;
  }
  decoded_.notify_all();
}

// Starts no decoding and does not count as a use; null means unknown or not there yet.
std::shared_ptr<const Picture> PictureCache::Peek(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = pictures_.find(key);
  if (found == pictures_.end()) return nullptr;
  if (found->second.failed) return Transparent();
  return found->second.picture.lock();
}

std::size_t PictureCache::DecodesRunning() const {
  std::lock_guard lock(mutex_);
  return decodesRunning_;
}

// Waits for the decodes begun by Request; those of Load are not counted.
void PictureCache::WaitForDecodes() {
  std::unique_lock lock(mutex_);
  decoded_.wait(lock, [this] { return decodesRunning_ == 0; });
}

void PictureCache::Touch(const std::string& key, Entry& entry, const std::shared_ptr<const Picture>& picture) {
  if (entry.isRecent) {
    auto& kept = entry.recent->second;
    if (kept != picture) {
      // A new size of the picture replaces the old one.
      recentBytes_ -= BytesOf(*kept);
      recentBytes_ += BytesOf(*picture);
      kept = picture;
    }
    // Splicing moves the node to the front without invalidating entry.recent.
    recent_.splice(recent_.begin(), recent_, entry.recent);
    Trim();
    return;
  }
  recent_.emplace_front(key, picture);
  entry.recent = recent_.begin();
  entry.isRecent = true;
  recentBytes_ += BytesOf(*picture);
  Trim();
}

// Drops from the least recently used end. With a budget of 100 bytes and pictures of 60, 30 and 20
// from newest to oldest, the total of 110 is over, so the 20 goes and 90 stay.
void PictureCache::Trim() {
  while (recentBytes_ > recentBudget_ && !recent_.empty()) {
    auto& [key, picture] = recent_.back();
    recentBytes_ -= BytesOf(*picture);
    // Looked up before pop_back, which destroys the key. The pop in turn must come before the
    // Unused test, or recent_'s own reference would make the picture look used.
    auto found = pictures_.find(key);
    std::weak_ptr<const Picture> left = picture;
    recent_.pop_back();
    if (found == pictures_.end()) continue;
    found->second.isRecent = false;
    // Still in use elsewhere: the entry stays, so that its next user shares it.
    if (Unused(found->second)) pictures_.erase(found);
  }
}

std::shared_ptr<Sprite> PictureCache::LoadSprite(const std::filesystem::path& assetsRoot, const std::string& relative,
                                                 float pixelsPerUnit) {
  auto file = ResolveAssetPath(assetsRoot, relative);
  std::ostringstream key;
  key << Key(file) << '|' << pixelsPerUnit;
  {
    std::lock_guard lock(mutex_);
    if (auto found = sprites_.find(key.str()); found != sprites_.end())
      if (auto sprite = found->second.lock()) return sprite;
  }
  // Made with the lock released, because Load takes it.
  auto made = std::make_shared<Sprite>(Load(file), pixelsPerUnit, relative);
  std::lock_guard lock(mutex_);
  auto& slot = sprites_[key.str()];
  // Another thread may have made it meanwhile: one sprite per file and density.
  if (auto sprite = slot.lock()) return sprite;
  slot = made;
  return made;
}

// Call without the mutex, which is taken here to file the size of a served picture.
std::filesystem::path PictureCache::FileToDecode(const std::string& key, const std::filesystem::path& file) {
  auto served = ServedPictures::Find(key);
  if (!served) return file;
  auto fetched = ServedPictures::Fetch(*served);
  // Before the picture is filed: its sprite learns its size when the picture shows.
  render::PictureSize size = render::ProbePictureFile(fetched);
  std::lock_guard lock(mutex_);
  servedSizes_[key] = size;
  return fetched;
}

std::optional<render::PictureSize> PictureCache::ServedSize(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = servedSizes_.find(key);
  if (found == servedSizes_.end()) return std::nullopt;
  return found->second;
}

// A served picture answers with the placeholder's size, without fetching; ServedSize has the real
// one after the fetch.
render::PictureSize PictureCache::SizeOf(const std::filesystem::path& file) {
  const std::string key = Key(file);
  if (ServedPictures::Find(key)) return {ServedPictures::kPlaceholderSide, ServedPictures::kPlaceholderSide};
  {
    std::lock_guard lock(mutex_);
    if (auto found = sizes_.find(key); found != sizes_.end()) return found->second;
  }
  render::PictureSize size = render::ProbePictureFile(file);
  std::lock_guard lock(mutex_);
  sizes_[key] = size;
  return size;
}

// Reads at most the file's size, never its pixels, and makes a new sprite on each call, unlike
// LoadSprite.
std::shared_ptr<Sprite> PictureCache::DeferredSprite(const std::filesystem::path& assetsRoot, const std::string& relative,
                                                     float pixelsPerUnit) {
  auto file = ResolveAssetPath(assetsRoot, relative);
  const bool served = ServedPictures::Find(Key(file)).has_value();
  render::PictureSize size = SizeOf(file);
  return std::make_shared<Sprite>(file, size.width, size.height, pixelsPerUnit, relative, served);
}

std::filesystem::path PictureCache::ResolveAssetPath(const std::filesystem::path& root, const std::string& relative) {
  if (relative.empty()) throw PictureError("picture path is empty");
  std::filesystem::path path(relative);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
    throw PictureError("picture path \"" + relative + "\" must be relative to the assets folder");
  // Normalising first lets "a/../b.png" through as "b.png", while "a/../../b.png" becomes
  // "../b.png" and throws.
  auto normal = path.lexically_normal();
  if (normal.empty() || *normal.begin() == ".." || normal == ".")
    throw PictureError("picture path \"" + relative + "\" leaves the assets folder");
  return root / normal;
}

std::size_t PictureCache::PictureCount() const {
  std::lock_guard lock(mutex_);
  std::size_t alive = 0;
  for (const auto& [key, entry] : pictures_) alive += entry.picture.expired() ? 0 : 1;
  return alive;
}

std::size_t PictureCache::RecentBytes() const {
  std::lock_guard lock(mutex_);
  return recentBytes_;
}

void PictureCache::SetRecentBudget(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  recentBudget_ = bytes;
  // A lowered budget takes effect at once.
  Trim();
}

void PictureCache::Clear() {
  std::lock_guard lock(mutex_);
  // A decoding in flight keeps its entry, so that its waiters and its decoder finish it.
  recent_.clear();
  recentBytes_ = 0;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    it->second.isRecent = false;
    it->second.failed = false;
    // Pictures still in use elsewhere live on, but once their entry is erased the next Load
    // decodes a new copy.
    it = it->second.decoding.valid() || it->second.requested ? std::next(it) : pictures_.erase(it);
  }
  sprites_.clear();
  sizes_.clear();
  servedSizes_.clear();
  arrived_.clear();
}

}  // namespace platform
