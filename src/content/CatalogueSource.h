#pragma once
// CatalogueSource: a published catalogue folder (`--catalogue URL`: https, http or file)
// that the app fetches, checks and caches. At start the cached document shows at once (or
// the bundled one on a first start); then the document is fetched with a conditional
// request, again whenever a catalogue scene opens, at most once a minute. A document that
// passes CatalogueTrust is stored atomically in the cache and shown from the next
// catalogue scene load on (CatalogueShelf). Offline, or when the server fails, what is
// trusted stays, and the catalogue header shows its quiet "offline" label.
//
// Main thread only. Files the documents name are read from the bundled assets; an http(s)
// folder also serves each file as files/<sha256>, and a document from one may name add-ons
// and skin textures the app does not have (ServedFiles fetches them).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/CatalogueDocument.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/services/Signature.h"

class CatalogueSource {
 public:
  static constexpr double kMinSecondsBetweenFetches = 60;
  static constexpr std::size_t kMaxSignatureBytes = 1024;

  // `url` names the published folder (its catalogue.json and catalogue.json.sig);
  // `cache` is the folder the accepted document is kept in (one subfolder per URL).
  CatalogueSource(std::filesystem::path assets, std::string url, std::filesystem::path cache);
  ~CatalogueSource();
  CatalogueSource(const CatalogueSource&) = delete;
  CatalogueSource& operator=(const CatalogueSource&) = delete;

  // The running app's source, or null when it shows only the bundled catalogue.
  static CatalogueSource* Current() noexcept;

  // Shows the cached document when it still verifies (an expired one too, labelled), else
  // leaves the bundled one. A cache that fails its checks is logged and ignored.
  void ShowCached();
  // Starts a fetch unless one is running or one started less than a minute ago (on the
  // engine's clock).
  void RefreshSoon();
  // One fetch, whatever the time; completes when it has been taken or refused.
  platform::Task<> Refresh();

  // True after a failed fetch, until one succeeds; or while the shown document has expired.
  bool ShowsOfflineLabel() const noexcept { return offline_ || expired_; }
  // Called on every change of ShowsOfflineLabel, and after a document was taken.
  platform::Event<> Changed;

  const std::string& Url() const noexcept { return url_; }
  const std::filesystem::path& Assets() const noexcept { return assets_; }
  // Whether the folder is fetched over http(s), so that it can serve files by hash.
  bool ServesFiles() const noexcept;
  // Where the folder serves the file of this hash.
  std::string FileUrl(std::string_view sha256) const;
  const std::filesystem::path& CacheFolder() const noexcept { return cache_; }

 private:
  struct Cached {
    std::string etag;
    std::string lastModified;
    std::string signature;
  };
  void SetState(bool offline, bool expired);
  Cached ReadCacheState() const;
  // Shows `document` and hands its served pictures to the picture cache.
  void Show(const std::shared_ptr<const CatalogueDocument>& document);
  std::int64_t TrustedVersion() const;

  std::filesystem::path assets_;
  std::string url_;
  std::filesystem::path cache_;
  std::vector<platform::PublicKey> keys_;
  bool offline_ = false;
  bool expired_ = false;
  bool running_ = false;
  double lastStart_ = -1e9;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The wall clock in seconds since the epoch, which expiry is judged by.
std::int64_t CatalogueNow();
