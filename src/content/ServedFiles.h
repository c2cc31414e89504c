#pragma once
// ServedFiles: the add-ons, skin textures and pictures that the shown catalogue names but the app does
// not have, fetched from the served folder by their hash (see CatalogueFiles). Main thread.
#include <filesystem>
#include <optional>
#include <string>

#include "content/CatalogueDocument.h"
#include "content/CatalogueSource.h"
#include "platform/async/Task.h"
#include "platform/base/ByteBuffer.h"

namespace Loading {

struct ServedFile {
  std::string url;     // the served folder's files/<sha256>
  CatalogueFile file;  // the size and hash the document gives
};

// The served file behind the streaming asset `fileName` (a ModPath or SkinTexturePath);
// none when the app reads it from its own streaming assets.
std::optional<ServedFile> FindServedFile(const std::string& fileName);

// The streaming asset `fileName` whole: fetched and checked against its size and SHA-256
// when it is served (failing with platform::DownloadError when it cannot be fetched or
// differs), else read as Utilities::GetFileDataBytes reads it. For small files (skin
// textures): the body is held in memory.
platform::Task<platform::ByteBuffer> GetCatalogueFileBytes(std::string fileName);

// Hands the pictures (below "images/") that `document` lists in remoteFiles to the picture
// cache, to be fetched from `source`'s folder when first drawn and kept in the disk cache
// folder `pictureCache`; none when the source serves no files or `document` is null.
void ShareServedPictures(const CatalogueSource& source, const CatalogueDocument* document,
                         const std::filesystem::path& pictureCache);

}  // namespace Loading
