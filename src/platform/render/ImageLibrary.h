#pragma once
// ImageLibrary: SDL2_image, opened the first time a picture other than a PNG is decoded
// rather than at start. It brings the JPEG, TIFF and WebP libraries and their helpers with
// it, a thousand symbol bindings at every start, while the bundled pictures are all PNGs,
// which libpng reads. Only the call the picture decoder makes.
#include <SDL_image.h>

#include <string>

namespace platform::render {

struct ImageLibrary {
  // Opens the library once; later calls, from any thread, return the same answer.
  static const ImageLibrary& Load();

  bool loaded = false;
  std::string error;  // why it could not be opened, when it was not

  SDL_Surface* (*load_rw)(SDL_RWops*, int) = nullptr;
};

}  // namespace platform::render
