#pragma once
// Picture: a decoded image in memory (8-bit RGBA, rows top to bottom), immutable once made
// and shared by every sprite that shows it. The renderer makes its texture lazily on the
// main thread; the picture itself knows nothing of the renderer.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A picture that cannot be read or decoded; the message names the file and the reason.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Picture {
 public:
  // `rgba` holds width * height * 4 bytes; throws PictureError when it does not.
  Picture(int width, int height, std::vector<std::uint8_t> rgba, std::string source);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  const std::vector<std::uint8_t>& Pixels() const noexcept { return rgba_; }
  // Where the picture came from (a file path, or a name given by code), for messages.
  const std::string& Source() const noexcept { return source_; }
  // Unique for the run; the renderer keys its textures by it.
  std::uint64_t Id() const noexcept { return id_; }

  // A picture of one colour, for code-made widgets and tests.
  static std::shared_ptr<const Picture> Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                              std::uint8_t a = 255);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
  std::string source_;
  std::uint64_t id_;
};

}  // namespace platform
