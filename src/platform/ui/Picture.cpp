/*
 * Makes images in memory and keeps their one invariant, a pixel buffer of exactly width * height *
 * 4 bytes; Solid fills a buffer and passes through the same constructor check.
 */
#include "platform/ui/Picture.h"

#include <atomic>
#include <memory>

namespace platform {
namespace {
// Atomic because pictures are also made on decoding threads.
std::atomic<std::uint64_t> nextId{1};
}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint8_t> rgba, std::string source)
    : width_(width), height_(height), rgba_(std::move(rgba)), source_(std::move(source)), id_(nextId++) {
  // The sign is tested first, as a negative side would become huge once cast to size_t.
  if (width_ <= 0 || height_ <= 0 ||
      rgba_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
    throw PictureError("picture " + source_ + ": pixel data does not match its size " + std::to_string(width_) + "x" +
                       std::to_string(height_));
}

std::shared_ptr<const Picture> Picture::Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                              std::uint8_t a) {
  // A side of zero or less gives an empty buffer, which the constructor then rejects by throwing.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width > 0 ? width : 0) *
                                   static_cast<std::size_t>(height > 0 ? height : 0) * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = a;
  }
  return std::make_shared<const Picture>(width, height, std::move(pixels), "solid colour");
}

}  // namespace platform
