#pragma once
// PngReader: a PNG decoded with libpng into 8-bit RGBA, every colour type and depth: a
// palette or grey expanded, a tRNS colour made transparent, 16-bit samples cut to their high
// byte as SDL2_image did, no gamma applied. Safe on worker threads.
#include <png.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render {

class PngReader {
 public:
  // Reads the header of the PNG in `bytes`, which must outlive the reader. Throws
  // std::runtime_error with libpng's reason when the header is damaged.
  explicit PngReader(std::string_view bytes);
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }

  // Decodes the pixels, Width() * Height() * 4 bytes, rows top to bottom. Check the size
  // first: this takes the memory. Throws std::runtime_error with libpng's reason when the
  // data is damaged or ends early.
  std::vector<std::uint8_t> ReadPixels();

  // What libpng stops on; the reader's own to fill from its callbacks.
  struct Input {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    char reason[160] = {};
  };

 private:
  Input input_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::render
