#pragma once
// JpegReader: a JPEG decoded with libjpeg-turbo into 8-bit RGBA (grey and colour; CMYK is
// refused). Safe on worker threads: each reader has its own decompressor.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::render {

class JpegReader {
 public:
  // Reads the header of the JPEG in `bytes`, which must outlive the reader. Throws
  // std::runtime_error with the decoder's reason when the header is damaged.
  explicit JpegReader(std::string_view bytes);
  ~JpegReader();
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }

  // Decodes the pixels, Width() * Height() * 4 bytes, rows top to bottom. Check the size
  // first: this takes the memory. A picture whose data ends early decodes with its missing
  // part filled, as other viewers show it; damaged data throws std::runtime_error.
  // With `shrink`, each side is halved that many times (at most 3) by the decoder's own
  // scaling, rounded up: an eighth of the work and memory for a picture drawn small.
  std::vector<std::uint8_t> ReadPixels(int shrink = 0);

 private:
  std::string_view bytes_;
  void* decoder_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::render
