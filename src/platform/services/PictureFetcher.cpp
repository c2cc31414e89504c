/*
 * Turns a served picture into a file path. A lookup in the file cache comes first, then a curl
 * download into memory, then a store that checks size and hash and yields the path. Failures on
 * the way are rethrown as PictureError with the URL in front. Copies of the returned fetcher share
 * one cache and one flag for the offline notice.
 */
#include "platform/services/PictureFetcher.h"

#include <atomic>
#include <memory>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/base/Log.h"
#include "platform/services/CurlEasy.h"
#include "platform/services/HashedFileCache.h"
#include "platform/services/NoticeTexts.h"
#include "platform/ui/Picture.h"

namespace platform {
namespace {

struct Body {
  std::vector<std::uint8_t> bytes;
  std::uint64_t limit = 0;
};

// Returning 0 for a non-empty chunk makes curl stop with CURLE_WRITE_ERROR. For a declared size of
// 1000, a total of 1001 bytes is still taken and 1002 is refused, so memory use stays bounded by
// the declared size.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t n = size * count;
  // One byte past the declared size is enough to tell a longer body.
  if (body->bytes.size() + n > body->limit + 1) return 0;
  body->bytes.insert(body->bytes.end(), data, data + n);
  return n;
}

struct FetcherState {
  HashedFileCache cache;
  std::atomic<bool> offlineTold{false};
  FetcherState(const std::filesystem::path& folder, std::uint64_t cap) : cache(folder, cap) {}
};

std::filesystem::path Fetch(FetcherState& state, const ServedPicture& picture) {
  if (auto kept = state.cache.Find(picture.sha256, picture.size)) return *kept;
  Body body;
  body.limit = picture.size;
  char errorText[CURL_ERROR_SIZE] = {};
  CURLcode code = CURLE_FAILED_INIT;
  try {
    CurlEasy curl;
    curl.SetGetOptions(picture.url.c_str(), errorText);
    curl.Set<CURLOPT_WRITEFUNCTION>(&Receive);
    curl.Set<CURLOPT_WRITEDATA>(static_cast<void*>(&body));
    curl.Set<CURLOPT_MAXFILESIZE_LARGE>(static_cast<curl_off_t>(picture.size));
    code = curl.Perform();
  } catch (const CurlError& error) {
    throw PictureError(picture.url + ": " + error.what());
  }
  if (code != CURLE_OK) {
    // These codes mean that a server did reply, so they must not raise the offline notice;
    // CURLE_WRITE_ERROR is what a refusal in Receive turns into.
    const bool answered = code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED || code == CURLE_HTTP_RETURNED_ERROR;
    // The exchange hands back the old value, so of several fetches failing at once just one sees
    // false and tells the user.
    if (!answered && !state.offlineTold.exchange(true)) {
      log::Warning("Pictures: the server cannot be reached (" + picture.url + "); served pictures stay placeholders");
      if (mainthread::HasQueues()) mainthread::Post([] { ShowNotice(notice::kOffline); });
    }
    throw PictureError(picture.url + ": " + (errorText[0] ? std::string(errorText) : curl_easy_strerror(code)));
  }
  try {
    auto file = state.cache.Store(picture.sha256, picture.size, body.bytes);
    log::Info("Picture fetched: " + picture.url + " (" + std::to_string(body.bytes.size()) + " bytes, SHA-256 checked)");
    return file;
  } catch (const std::exception& error) {
    throw PictureError(picture.url + ": " + error.what());
  }
}

}  // namespace

ServedPictures::Fetcher MakePictureFetcher(const std::filesystem::path& cacheFolder, std::uint64_t capBytes) {
  // Held by shared_ptr because a std::function must be copyable and the atomic flag is not.
  auto state = std::make_shared<FetcherState>(cacheFolder, capBytes);
  return [state](const ServedPicture& picture) { return Fetch(*state, picture); };
}

}  // namespace platform
