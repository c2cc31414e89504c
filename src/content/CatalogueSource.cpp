/*
 * Brings a published catalogue from its folder or from the disk cache to CatalogueShelf.
 * ShowCached reads the last stored copy, and Refresh fetches the document and then its signature,
 * stores both and shows the result; each passes the bytes through AcceptPublished before Show.
 * When a refresh fails, the document on the shelf stays and only the offline state changes.
 * Refresh is a coroutine that may resume after the source is destroyed, which is what the shared
 * alive_ flag tells it.
 */
#include "content/CatalogueSource.h"

#include <chrono>
#include <span>
#include <utility>

#include "content/CatalogueFiles.h"
#include "content/CatalogueShelf.h"
#include "content/CatalogueTrust.h"
#include "content/ServedFiles.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Forget.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/services/File.h"
#include "platform/services/WebRequest.h"

namespace {

// The source constructed last. Not owned: constructor and destructor maintain it.
CatalogueSource* current = nullptr;

constexpr const char* kDocument = "catalogue.json";
constexpr const char* kSignature = "catalogue.json.sig";
constexpr const char* kState = "catalogue.state";

// A view into the text, which must outlive it.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Copies the text, so the buffer handed to a file write does not depend on the string.
platform::ByteBuffer Buffer(std::string_view text) {
  return platform::ByteBuffer(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string Joined(const std::string& folder, const char* name) {
  // "base" and "base/" both give "base/catalogue.json".
  return folder + (folder.ends_with('/') ? "" : "/") + name;
}

// What a finished request gave: the body, its status and the headers a cache keeps.
struct Fetched {
  bool ok = false;
  long status = 0;
  std::string error;
  std::string body;
  std::string etag;
  std::string lastModified;
};

// The parameters are taken by value because a coroutine's references could dangle once it
// suspends. A failed request is reported through ok and error, with the body left empty.
platform::Task<Fetched> Fetch(std::string url, std::size_t maxBytes, std::vector<std::pair<std::string, std::string>> headers) {
  auto request = platform::WebRequest::Get(url);
  platform::DisposeOnExit release(request);
  request->SetMaxBytes(maxBytes);
  for (auto& [name, value] : headers)
    if (!value.empty()) request->SetRequestHeader(name, value);
  platform::CompletionSource<std::shared_ptr<Fetched>> done;
  auto task = done.GetTask();
  // Copies what the caller needs out of the request, so that nothing in Fetched points into it.
  request->SendWebRequest().AddCompleted([request, done]() mutable {
    auto fetched = std::make_shared<Fetched>();
    fetched->ok = request->Result() == platform::WebRequestResult::Success;
    fetched->status = request->ResponseCode();
    fetched->error = request->Error();
    fetched->etag = std::string(request->ResponseHeader("ETag"));
    fetched->lastModified = std::string(request->ResponseHeader("Last-Modified"));
    if (fetched->ok) {
      const auto& data = request->Data();
      fetched->body.assign(reinterpret_cast<const char*>(data.data()), data.size());
    }
    done.SetResult(std::move(fetched));
  });
  auto fetched = co_await std::move(task);
  co_return std::move(*fetched);
}

// One cache folder per published folder, so that two catalogues never mix.
std::filesystem::path CacheFolderFor(const std::filesystem::path& cache, const std::string& url) {
  // The hash is of the address exactly as given, so the same folder with and without a final slash
  // has two caches.
  return cache / ("catalogue-" + platform::Sha256Hex(Bytes(url)).substr(0, 16));
}

}  // namespace

std::int64_t CatalogueNow() {
  // Whole seconds since the Unix epoch, by the system clock.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The cache folder is derived from the member url_, as the parameter has been moved from by then;
// url_ must therefore stay declared before cache_.
CatalogueSource::CatalogueSource(std::filesystem::path assets, std::string url, std::filesystem::path cache)
    : assets_(std::move(assets)), url_(std::move(url)), cache_(CacheFolderFor(cache, url_)) {
  keys_ = ReadTrustedKeys(assets_);
  current = this;
}

CatalogueSource::~CatalogueSource() {
  *alive_ = false;
  // A newer source may have taken the place already, and must keep it.
  if (current == this) current = nullptr;
  CatalogueShelf::Reset(assets_);
  Loading::ShareServedPictures(*this, nullptr, {});
}

CatalogueSource* CatalogueSource::Current() noexcept { return current; }

bool CatalogueSource::ServesFiles() const noexcept { return url_.starts_with("http://") || url_.starts_with("https://"); }

std::string CatalogueSource::FileUrl(std::string_view sha256) const {
  // The folder "base" gives "base/files/" followed by the hash.
  return Joined(url_, "files/") + std::string(sha256);
}

// Reads the lines of a key, a space and a value that Refresh writes. Without a file all values are
// empty; lines without a space and unknown keys, such as "url", are passed over.
CatalogueSource::Cached CatalogueSource::ReadCacheState() const {
  Cached state;
  std::error_code missing;
  if (!std::filesystem::exists(cache_ / kState, missing)) return state;
  const std::string text = platform::ReadBoundedFile(cache_ / kState, 1u << 16);
  std::string_view rest = text;
  while (!rest.empty()) {
    // A last line without a newline ends at the end of the text; the same bound below keeps
    // remove_prefix within it.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, space);
    // Only the first space splits, so a date with spaces in it stays whole.
    const std::string value(line.substr(space + 1));
    if (key == "etag") state.etag = value;
    if (key == "last-modified") state.lastModified = value;
    if (key == "signature") state.signature = value;
  }
  return state;
}

void CatalogueSource::Show(const std::shared_ptr<const CatalogueDocument>& document) {
  CatalogueShelf::Accept(assets_, document);
  // Fetched pictures are kept by hash beside the catalogues' folders, shared by all of them.
  Loading::ShareServedPictures(*this, document.get(), cache_.parent_path() / "pictures");
}

std::int64_t CatalogueSource::TrustedVersion() const { return CatalogueShelf::Current(assets_)->version; }

void CatalogueSource::SetState(bool offline, bool expired) {
  const bool before = ShowsOfflineLabel();
  offline_ = offline;
  expired_ = expired;
  // Listeners hear of a change only when the label appears or disappears, not at each change of
  // the two flags.
  if (before != ShowsOfflineLabel()) Changed.Invoke();
}

// The stored bytes are checked against their signature again, as if just fetched, except that an
// expired document is accepted. A failure is logged and does not reach the caller.
void CatalogueSource::ShowCached() {
  std::error_code missing;
  if (!std::filesystem::exists(cache_ / kDocument, missing)) return;
  try {
    const std::string bytes = platform::ReadBoundedFile(cache_ / kDocument, CatalogueDocument::kMaxBytes);
    CatalogueCheck check;
    check.keys = keys_;
    check.now = CatalogueNow();
    check.allowExpired = true;
    auto document = AcceptPublished(Bytes(bytes), ReadCacheState().signature, check, (cache_ / kDocument).string());
    Show(WithLocalFiles(document, assets_, (cache_ / kDocument).string(), ServesFiles()));
    // Reading the disk says nothing about the network, so the offline flag keeps its value.
    SetState(offline_, HasExpired(*document, check.now));
    platform::log::Info("Catalogue: version " + std::to_string(document->version) + " from the cache " +
                        cache_.string() + (expired_ ? " (expired; kept until a fresh one is fetched)" : ""));
  } catch (const std::exception& error) {
    platform::log::Warning(std::string("Catalogue: the cached copy is not used: ") + error.what());
  }
}

void CatalogueSource::RefreshSoon() {
  const double now = platform::Time::Now();
  // The interval runs from the start of the last refresh, whether it succeeded or not.
  if (running_ || now - lastStart_ < kMinSecondsBetweenFetches) return;
  platform::Forget(Refresh());
}

platform::Task<> CatalogueSource::Refresh() {
  // This copy keeps the flag itself alive after the source is gone, so it can be read on resuming
  // before any member is.
  auto alive = alive_;
  running_ = true;
  lastStart_ = platform::Time::Now();
  const Cached cached = ReadCacheState();
  const std::string documentUrl = Joined(url_, kDocument);
  // A 304 is only meaningful when the document it refers to is the one shown.
  const bool haveCache = CatalogueShelf::Current(assets_) != CatalogueShelf::Bundled(assets_);
  // Stays empty while the bundled document is shown, so the server is asked for the whole
  // document.
  std::vector<std::pair<std::string, std::string>> conditions;
  if (haveCache) {
    conditions.emplace_back(std::string("If-None-Match"), cached.etag);
    conditions.emplace_back(std::string("If-Modified-Since"), cached.lastModified);
  }
  Fetched document = co_await Fetch(documentUrl, CatalogueDocument::kMaxBytes, std::move(conditions));
  if (!*alive) co_return;
  std::string problem;
  if (!document.ok) {
    problem = documentUrl + ": " + (document.error.empty() ? "the request failed" : document.error);
  } else if (document.status == 304) {
    running_ = false;
    platform::log::Info("Catalogue: " + documentUrl + " is unchanged (version " + std::to_string(TrustedVersion()) + ")");
    // An unchanged document is as expired as it was, but the server did answer, so only the
    // offline flag is cleared.
    SetState(false, expired_);
    co_return;
  } else {
    // Fetched only once a new document has arrived.
    Fetched signature = co_await Fetch(Joined(url_, kSignature), kMaxSignatureBytes, std::vector<std::pair<std::string, std::string>>());
    if (!*alive) co_return;
    if (!signature.ok) {
      problem = Joined(url_, kSignature) + ": " + (signature.error.empty() ? "the request failed" : signature.error);
    } else {
      try {
        CatalogueCheck check;
        check.keys = keys_;
        // Unlike ShowCached, this check is given the version on the shelf and does not ask for
        // expired documents to be allowed.
        check.trustedVersion = TrustedVersion();
        check.now = CatalogueNow();
        auto accepted = AcceptPublished(Bytes(document.body), signature.body, check, documentUrl);
        // The document first, then the state that pairs it with its signature: a cache cut
        // off in between fails its check at the next start and the bundled one shows.
        std::filesystem::create_directories(cache_);
        co_await platform::File::WriteAllBytesAsync(cache_ / kDocument, Buffer(document.body));
        // The state is read back line by line, so just the signature's first line is kept:
        // "abc\r\n" is stored as "abc".
        std::string state = "url " + url_ + "\netag " + document.etag + "\nlast-modified " + document.lastModified +
                            "\nsignature " + signature.body.substr(0, signature.body.find_first_of("\r\n")) + "\n";
        co_await platform::File::WriteAllBytesAsync(cache_ / kState, Buffer(state));
        if (!*alive) co_return;
        // Applied after the cache is written, so the disk holds the bytes as published, which the
        // signature belongs to; ShowCached applies it again on reading.
        const auto shown = WithLocalFiles(accepted, assets_, documentUrl, ServesFiles());
        Show(shown);
        platform::log::Info("Catalogue: version " + std::to_string(shown->version) + " taken from " + documentUrl +
                            " (" + std::to_string(shown->mods.size()) + " mods, " +
                            std::to_string(shown->skins.size()) + " skins)");
        // Cleared before Changed is raised, so that a listener finds the refresh finished.
        running_ = false;
        SetState(false, false);
        // SetState is silent when the label stays as it was, but a new document must be announced
        // in any case. If the label goes away too, listeners are called twice.
        Changed.Invoke();
        co_return;
      } catch (const std::exception& error) {
        problem = error.what();
      }
    }
  }
  // Reached when either request fails and when the check or a write throws. All of them count as
  // offline, and the expired flag still describes the document that stays.
  running_ = false;
  platform::log::Warning("Catalogue: keeping version " + std::to_string(TrustedVersion()) + ": " + problem);
  SetState(true, expired_);
}
