#pragma once
// PictureFetcher: fetches a served picture whole over http(s) into a HashedFileCache,
// checking its size and SHA-256 first; a picture already kept there is not fetched again.
// The first failed connection shows the "offline" notice, once for the fetcher's life, so
// that a server gone mid-browse is told once and not per picture.
#include <cstdint>
#include <filesystem>

#include "platform/ui/ServedPictures.h"

namespace platform {

ServedPictures::Fetcher MakePictureFetcher(const std::filesystem::path& cacheFolder, std::uint64_t capBytes);

}  // namespace platform
