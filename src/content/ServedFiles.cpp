/*
 * Looks a streaming asset's name up in the remoteFiles of the shown catalogue and turns a match
 * into a URL built from the file's SHA-256. The byte read goes through that lookup first: a match
 * is downloaded whole and checked against the catalogue's size and hash, and a name without a
 * match is read from the app's own streaming assets. Pictures take another road: their URLs, sizes
 * and hashes are published as one table, for the picture cache to fetch from later.
 */
#include "content/ServedFiles.h"

#include <map>
#include <memory>
#include <utility>

#include "content/CatalogueShelf.h"
#include "content/CatalogueSource.h"
#include "content/Utilities.h"
#include "platform/async/CompletionSource.h"
#include "platform/base/Log.h"
#include "platform/services/Download.h"
#include "platform/services/Signature.h"
#include "platform/services/HashedFileCache.h"
#include "platform/services/PictureFetcher.h"
#include "platform/services/WebRequest.h"
#include "platform/ui/ServedPictures.h"

namespace Loading {

std::optional<ServedFile> FindServedFile(const std::string& fileName) {
  const CatalogueSource* source = CatalogueSource::Current();
  if (!source || !source->ServesFiles()) return std::nullopt;
  const auto document = CatalogueShelf::Current(source->Assets());
  // The keys carry a folder prefix that callers leave out: "a/b.png" is looked up as
  // "streaming/a/b.png".
  const auto found = document->remoteFiles.find("streaming/" + fileName);
  if (found == document->remoteFiles.end()) return std::nullopt;
  return ServedFile{source->FileUrl(found->second.sha256.Hex()), found->second};
}

platform::Task<platform::ByteBuffer> GetCatalogueFileBytes(std::string fileName) {
  const std::optional<ServedFile> served = FindServedFile(fileName);
  if (!served) co_return co_await Utilities::GetFileDataBytes(std::move(fileName));

  auto request = platform::WebRequest::Get(served->url);
  platform::DisposeOnExit release(request);
  // One byte past the declared size: a longer body then shows as too long, not as cut short.
  request->SetMaxBytes(served->file.size + 1);
  platform::CompletionSource<void> done;
  auto finished = done.GetTask();
  // The callback only signals that the request has ended, in success or failure; the outcome is
  // read from the request after the wait.
  request->SendWebRequest().AddCompleted([done]() mutable { done.SetResult(); });
  co_await std::move(finished);
  const std::string name = fileName + " (" + served->url + ")";
  if (request->Result() != platform::WebRequestResult::Success) {
    const bool tooLong = request->Result() == platform::WebRequestResult::DataProcessingError;
    throw platform::DownloadError(tooLong ? platform::DownloadFailure::Damaged : platform::DownloadFailure::Connection,
                                  name + ": " + request->Error());
  }
  platform::ByteBuffer bytes = request->TakeData();
  // A short body and a long one both count as damage. The size is compared before the hash, so the
  // message can give the two byte counts.
  if (bytes.size() != served->file.size)
    throw platform::DownloadError(platform::DownloadFailure::Damaged,
                                  name + ": the server sent " + std::to_string(bytes.size()) +
                                      " bytes; the catalogue gives " + std::to_string(served->file.size));
  if (const std::string actual = platform::Sha256Hex(bytes.Span()); actual != served->file.sha256.Hex())
    throw platform::DownloadError(platform::DownloadFailure::Damaged, name + ": its SHA-256 is " + actual +
                                                                          "; the catalogue gives " + served->file.sha256.Hex());
  platform::log::Info("Download: " + name + ": " + std::to_string(bytes.size()) + " bytes, SHA-256 checked");
  co_return bytes;
}

void ShareServedPictures(const CatalogueSource& source, const CatalogueDocument* document,
                         const std::filesystem::path& pictureCache) {
  std::map<std::string, platform::ServedPicture> pictures;
  if (document && source.ServesFiles())
    for (const auto& [path, file] : document->remoteFiles)
      if (path.starts_with("images/")) pictures.emplace(path, platform::ServedPicture{source.FileUrl(file.sha256.Hex()), file.size, file.sha256.Hex()});
  // Reached for a null document, a source that serves no files, or a catalogue without pictures.
  // Clearing keeps the table of an earlier catalogue from staying published.
  if (pictures.empty()) {
    platform::ServedPictures::Clear();
    return;
  }
  platform::ServedPictures::Publish(source.Assets(), pictures,
                                    platform::MakePictureFetcher(pictureCache, platform::HashedFileCache::kDefaultCapBytes));
}

}  // namespace Loading
