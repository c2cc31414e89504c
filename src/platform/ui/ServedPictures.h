#pragma once
// ServedPictures: the pictures of a served catalogue that the app does not have, each
// fetched from its server the first time it is drawn, checked against the size and
// SHA-256 the signed document gives, and kept in a disk cache for the next time (the
// fetcher, services/PictureFetcher, does that). The picture cache asks here before it decodes a file (on a worker), so a
// served picture goes the same way as a bundled one once it is on disk. Its pixel size is
// not known before it is fetched: its sprite takes a square placeholder size until then
// (see Sprite). Safe from any thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

struct ServedPicture {
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;
};

class ServedPictures {
 public:
  // The file on disk holding a picture, fetched when it is not yet there (blocking: called
  // on a worker). Throws PictureError naming the URL when it cannot be had or differs.
  using Fetcher = std::function<std::filesystem::path(const ServedPicture&)>;

  // The side a served picture's sprite takes until its picture is fetched.
  static constexpr int kPlaceholderSide = 256;

  // From now on the pictures `byPath` (asset paths relative to `assetsRoot`) are served
  // through `fetcher`; replaces what was served before. The picture cache is cleared, so
  // that nothing decoded before stands for a served picture.
  static void Publish(const std::filesystem::path& assetsRoot, const std::map<std::string, ServedPicture>& byPath,
                      Fetcher fetcher);
  static void Clear();
  // The served picture whose file would be `key` (a PictureCache::Key), if any.
  static std::optional<ServedPicture> Find(const std::string& key);
  // The file on disk holding `picture`, through the fetcher published with it.
  static std::filesystem::path Fetch(const ServedPicture& picture);
};

}  // namespace platform
