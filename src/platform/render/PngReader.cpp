/*
 * Decodes a PNG held in memory to 8-bit RGBA in two steps: construction reads the header and fixes
 * the output layout, then ReadPixels decodes the rows. The libpng callbacks share one Input with
 * the reader: it carries the bytes, the read position and the reason of a failure. The header and
 * row helpers turn libpng's jump into a false result, which the members turn into an exception.
 */
#include "platform/render/PngReader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace platform::render {
namespace {

using Input = PngReader::Input;

// libpng leaves its callers by longjmp: the functions below that call it, and these
// callbacks, hold no object with a destructor.
void OnError(png_structp png, png_const_charp message) {
  auto* input = static_cast<Input*>(png_get_error_ptr(png));
  std::snprintf(input->reason, sizeof input->reason, "%s", message);
  png_longjmp(png, 1);
}

// Damaged ancillary chunks are skipped, as libpng does by default; not worth a log line.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, std::size_t count) {
  auto* input = static_cast<Input*>(png_get_io_ptr(png));
  // Subtracting cannot wrap, as `at` never passes `size`. With 100 bytes and `at` 90, a request
  // for 10 passes and one for 11 stops here.
  if (count > input->size - input->at) png_error(png, "the data ends early");
  std::memcpy(out, input->data + input->at, count);
  input->at += count;
}

bool ReadHeader(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  // These calls only register conversions; png_read_update_info applies them to `info`, so it
  // comes after them and the layout check after it.
  png_set_strip_16(png);
  png_set_packing(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // ReadPixels gives each row width * 4 bytes, so a wider layout would be written past its row.
  if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8 ||
      png_get_rowbytes(png, info) != std::size_t{png_get_image_width(png, info)} * 4)
    png_error(png, "its pixel layout does not expand to RGBA");
  return true;
}

// Stops after the last row, as SDL2_image did: what follows the pixels is not checked.
bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

}  // namespace

PngReader::PngReader(std::string_view bytes) {
  input_.data = reinterpret_cast<const unsigned char*>(bytes.data());
  input_.size = bytes.size();
  png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input_, OnError, OnWarning);
  if (png_) info_ = png_create_info_struct(png_);
  // The destructor does not run when a constructor throws, so both failing paths free libpng's
  // structs themselves.
  if (!info_) {
    png_destroy_read_struct(&png_, nullptr, nullptr);
    throw std::runtime_error("libpng could not start");
  }
  png_set_read_fn(png_, &input_, OnRead);
  if (!ReadHeader(png_, info_)) {
    png_destroy_read_struct(&png_, &info_, nullptr);
    throw std::runtime_error(input_.reason);
  }
  width_ = static_cast<int>(png_get_image_width(png_, info_));
  height_ = static_cast<int>(png_get_image_height(png_, info_));
}

PngReader::~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

std::vector<std::uint8_t> PngReader::ReadPixels() {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height_));
  // The vectors live here, not in ReadRows, whose frame a jump may cut short.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * row;
  if (!ReadRows(png_, rows.data())) throw std::runtime_error(input_.reason);
  return pixels;
}

}  // namespace platform::render
