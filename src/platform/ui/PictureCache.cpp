#include "platform/ui/PictureCache.h"

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/ui/PictureDecoder.h"

namespace platform {

PictureCache& PictureCache::Global() {
  if (Engine* engine = Engine::OfThisThread())
    return engine->GetServices().GetOrAdd<PictureCache>([] { return std::make_shared<PictureCache>(); });
  static PictureCache withoutEngine;
  return withoutEngine;
}

std::string PictureCache::Key(const std::filesystem::path& file) {
  std::error_code ignored;
  auto canonical = std::filesystem::weakly_canonical(file, ignored);
  return (canonical.empty() ? file.lexically_normal() : canonical).string();
}

std::shared_ptr<const Picture> PictureCache::Load(const std::filesystem::path& file) {
  const std::string key = Key(file);
  std::promise<std::shared_ptr<const Picture>> promise;
  PictureFuture pending;
  bool decodeHere = false;
  {
    std::lock_guard lock(mutex_);
    if (auto found = pictures_.find(key); found != pictures_.end()) {
      pending = found->second;
    } else {
      pending = promise.get_future().share();
      pictures_.emplace(key, pending);
      decodeHere = true;
    }
  }
  // Another thread is decoding it (or has): share its result.
  if (!decodeHere) return pending.get();
  try {
    auto picture = render::DecodePictureFile(file);
    promise.set_value(picture);
    return picture;
  } catch (...) {
    promise.set_exception(std::current_exception());
    std::lock_guard lock(mutex_);
    pictures_.erase(key);
    throw;
  }
}

std::shared_ptr<Sprite> PictureCache::LoadSprite(const std::filesystem::path& assetsRoot, const std::string& relative,
                                                 float pixelsPerUnit) {
  auto file = ResolveAssetPath(assetsRoot, relative);
  std::ostringstream key;
  key << Key(file) << '|' << pixelsPerUnit;
  {
    std::lock_guard lock(mutex_);
    if (auto found = sprites_.find(key.str()); found != sprites_.end()) return found->second;
  }
  auto sprite = std::make_shared<Sprite>(Load(file), pixelsPerUnit, relative);
  std::lock_guard lock(mutex_);
  return sprites_.emplace(key.str(), sprite).first->second;
}

std::filesystem::path PictureCache::ResolveAssetPath(const std::filesystem::path& root, const std::string& relative) {
  if (relative.empty()) throw PictureError("picture path is empty");
  std::filesystem::path path(relative);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
    throw PictureError("picture path \"" + relative + "\" must be relative to the assets folder");
  auto normal = path.lexically_normal();
  if (normal.empty() || *normal.begin() == ".." || normal == ".")
    throw PictureError("picture path \"" + relative + "\" leaves the assets folder");
  return root / normal;
}

std::size_t PictureCache::PictureCount() const {
  std::lock_guard lock(mutex_);
  return pictures_.size();
}

void PictureCache::Clear() {
  std::lock_guard lock(mutex_);
  pictures_.clear();
  sprites_.clear();
}

}  // namespace platform
