#pragma once
// Decoding of picture files into RGBA pictures: PNG with libpng, JPEG and the other formats
// SDL2_image reads through that library, opened on the first such file. Safe to call from
// worker threads. The widgets declare what they need here; the render backend, the only
// code that touches SDL, implements it.
#include <cstddef>
#include <filesystem>
#include <memory>

#include "platform/ui/Picture.h"

namespace platform::render {

// The largest picture decoded: 8192 pixels a side (256 MB of RGBA at most), from a
// regular file of at most 64 MB.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

// Reads and decodes `file`. Throws PictureError naming the file and the decoder's reason,
// or the size that is too large (checked from the header before decoding where it can be).
std::shared_ptr<const Picture> DecodePictureFile(const std::filesystem::path& file);

struct PictureSize {
  int width = 0;
  int height = 0;
};
// The size of the picture in `file`, from its header where the format declares one (PNG,
// JPEG), else by decoding it. Throws PictureError as DecodePictureFile does for a file that
// is missing, empty, too large or not a picture it knows.
PictureSize ProbePictureFile(const std::filesystem::path& file);

}  // namespace platform::render
