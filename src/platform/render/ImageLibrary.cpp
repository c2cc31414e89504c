#include "platform/render/ImageLibrary.h"

#include "platform/base/DynamicLibrary.h"

namespace platform::render {
namespace {

ImageLibrary Open() {
  ImageLibrary image;
  // Never closed: decoded surfaces and the format libraries it opened stay valid to the end.
  DynamicLibrary library("libSDL2_image-2.0.so.0");
  int (*init)(int) = nullptr;
  library.Bind("IMG_Init", init);
  library.Bind("IMG_Load_RW", image.load_rw);
  if (!library.Loaded()) {
    image.error = library.Error();
    return image;
  }
  // Once, here: the decoders it starts lazily would otherwise race on worker threads.
  init(IMG_INIT_JPG);
  image.loaded = true;
  return image;
}

}  // namespace

const ImageLibrary& ImageLibrary::Load() {
  static const ImageLibrary image = Open();
  return image;
}

}  // namespace platform::render
