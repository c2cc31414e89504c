#include "platform/render/ImageLibrary.h"

#include <dlfcn.h>

namespace platform::render {
namespace {

template <class F>
bool Bind(void* library, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(::dlsym(library, name));
  if (!function && error.empty()) error = std::string("SDL2_image has no ") + name;
  return function != nullptr;
}

ImageLibrary Open() {
  ImageLibrary image;
  // Never closed: decoded surfaces and the format libraries it opened stay valid to the end.
  void* library = ::dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    image.error = std::string("SDL2_image could not be opened: ") + (why ? why : "unknown error");
    return image;
  }
  int (*init)(int) = nullptr;
  bool bound = Bind(library, "IMG_Init", init, image.error);
  bound = Bind(library, "IMG_Load_RW", image.load_rw, image.error) && bound;
  if (!bound) return image;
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
