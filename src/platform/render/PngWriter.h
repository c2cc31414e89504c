#pragma once
// PngWriter: an opaque frame written as an 8-bit RGB PNG with libpng.
#include <cstdint>
#include <filesystem>

namespace platform::render {

// Writes the `width` x `height` RGBA pixels in `rgba` (rows top to bottom) to `file`,
// dropping the alpha bytes. Throws std::runtime_error with the reason when the file cannot
// be written; what was begun of it is removed then.
void WriteOpaquePng(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height);

}  // namespace platform::render
