#include "platform/ui/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace platform::render {
namespace {

void InitDecoders() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Reads the whole file first, so that a missing file and a broken picture get different
// messages.
std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PictureError("picture " + file.string() + " cannot be read: no such file or no permission");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::shared_ptr<const Picture> DecodePictureFile(const std::filesystem::path& file) {
  InitDecoders();
  std::vector<unsigned char> bytes = ReadFile(file);
  if (bytes.empty()) throw PictureError("picture " + file.string() + " does not decode: the file is empty");
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
  if (!decoded) throw PictureError("picture " + file.string() + " does not decode: " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) throw PictureError("picture " + file.string() + " does not convert to RGBA: " + SDL_GetError());

  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * row,
                source + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), row);
  SDL_UnlockSurface(rgba);
  int width = rgba->w;
  int height = rgba->h;
  SDL_FreeSurface(rgba);
  return std::make_shared<const Picture>(width, height, std::move(pixels), file.string());
}

}  // namespace platform::render
