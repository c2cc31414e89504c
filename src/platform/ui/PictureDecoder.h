#pragma once
// Decoding of picture files into RGBA pictures: PNG with libpng, JPEG with libjpeg-turbo.
// Every other format is refused from its first bytes. Safe to call from
// worker threads. The widgets declare what they need here; the render backend, the only
// code that touches SDL, implements it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/ui/Picture.h"

namespace platform::render {

// The largest picture decoded: 8192 pixels a side and 16 Mi pixels in all (64 MiB of
// RGBA), from a regular file of at most 64 MB. The catalogue's pictures are far smaller.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{4096} * 4096;
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

// Reads and decodes `file`. Throws PictureError naming the file and the decoder's reason,
// the format that is not PNG or JPEG, or the size that is too large (checked from the
// header before any decoder runs).
std::shared_ptr<const Picture> DecodePictureFile(const std::filesystem::path& file);

// The most halvings a picture is decoded with: an eighth of each side.
inline constexpr int kMaxPictureShrink = 3;
// As above, with each side halved `shrink` times (0 to kMaxPictureShrink, rounded up), for a
// picture drawn smaller than it is: a JPEG is scaled by its decoder, a PNG averaged after.
std::shared_ptr<const Picture> DecodePictureFile(const std::filesystem::path& file, int shrink);
// The side of `side` pixels halved `shrink` times, as the decoder rounds it.
constexpr int ShrunkSide(int side, int shrink) noexcept { return (side + (1 << shrink) - 1) >> shrink; }

struct PictureSize {
  int width = 0;
  int height = 0;
};
// The size of the picture in `file`, from its header, without decoding it. Throws
// PictureError as DecodePictureFile does for a file that is missing, empty, too large or
// not a PNG or JPEG.
PictureSize ProbePictureFile(const std::filesystem::path& file);

}  // namespace platform::render
