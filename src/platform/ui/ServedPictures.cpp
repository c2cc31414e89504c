/*
 * Keeps a table from picture cache key to served picture, and the function that fetches one,
 * behind a single mutex. Publish replaces both, Find looks a key up, and Fetch runs the fetcher.
 */
#include "platform/ui/ServedPictures.h"

#include <mutex>
#include <utility>

#include "platform/base/Log.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PictureCache.h"

namespace platform {
namespace {

struct Served {
  std::mutex mutex;
  std::map<std::string, ServedPicture> byKey;
  ServedPictures::Fetcher fetcher;
};

Served& State() {
  static Served state;
  return state;
}

}  // namespace

void ServedPictures::Publish(const std::filesystem::path& assetsRoot, const std::map<std::string, ServedPicture>& byPath,
                             Fetcher fetcher) {
  // Built before the lock is taken, so resolving the paths does not hold up Find on the workers. A
  // path that raises PictureError is logged and left out while the rest go on; of two paths with
  // the same key, emplace keeps the first.
  std::map<std::string, ServedPicture> byKey;
  for (const auto& [path, picture] : byPath) {
    try {
      byKey.emplace(PictureCache::Key(PictureCache::ResolveAssetPath(assetsRoot, path)), picture);
    } catch (const PictureError& error) {
      log::Warning(std::string("A served picture is not used: ") + error.what());
    }
  }
  {
    std::lock_guard lock(State().mutex);
    State().byKey = std::move(byKey);
    State().fetcher = std::move(fetcher);
  }
  // A picture decoded from the app's own file of that name, or one that failed before, must
  // not stand for the served one.
  PictureCache::Global().Clear();
}

void ServedPictures::Clear() {
  bool served = false;
  {
    std::lock_guard lock(State().mutex);
    served = !State().byKey.empty();
    State().byKey.clear();
    State().fetcher = nullptr;
  }
  if (served) PictureCache::Global().Clear();
}

std::optional<ServedPicture> ServedPictures::Find(const std::string& key) {
  std::lock_guard lock(State().mutex);
  auto found = State().byKey.find(key);
  if (found == State().byKey.end()) return std::nullopt;
  return found->second;
}

std::filesystem::path ServedPictures::Fetch(const ServedPicture& picture) {
  Fetcher fetcher;
  {
    // Copied out so that the mutex is free while the fetcher blocks; a fetch already under way
    // keeps its fetcher even if Clear runs meanwhile.
    std::lock_guard lock(State().mutex);
    fetcher = State().fetcher;
  }
  if (!fetcher) throw PictureError(picture.url + ": no served catalogue is shown");
  return fetcher(picture);
}

}  // namespace platform
