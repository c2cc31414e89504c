#pragma once
// Decoding of picture files (PNG, JPEG and the other formats SDL2_image reads) into RGBA
// pictures. Safe to call from worker threads. The widgets declare what they need here;
// the render backend, the only code that touches SDL, implements it.
#include <filesystem>
#include <memory>

#include "platform/ui/Picture.h"

namespace platform::render {

// Reads and decodes `file`. Throws PictureError naming the file and the decoder's reason.
std::shared_ptr<const Picture> DecodePictureFile(const std::filesystem::path& file);

}  // namespace platform::render
