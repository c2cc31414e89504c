/*
 * Streams RGBA rows through libpng into a file opened here, and leaves no partial file behind a
 * reported failure where it can be removed. One Output serves as both libpng's error pointer and
 * its write pointer, so a failed write and an error inside libpng leave their reason in the same
 * place.
 */
#include "platform/render/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace platform::render {
namespace {

struct Output {
  std::FILE* file = nullptr;
  char reason[160] = {};
};

// libpng leaves its callers by longjmp: the functions below that call it, and these
// callbacks, hold no object with a destructor.
void OnError(png_structp png, png_const_charp message) {
  auto* output = static_cast<Output*>(png_get_error_ptr(png));
  // The first reason wins: OnWrite stores the system's text before png_error brings its own "write
  // failed" here.
  if (!output->reason[0]) std::snprintf(output->reason, sizeof output->reason, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, std::size_t count) {
  auto* output = static_cast<Output*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, count, output->file) != count) {
    std::snprintf(output->reason, sizeof output->reason, "%s", std::strerror(errno));
    png_error(png, "write failed");
  }
}

// Empty rather than null, because for null libpng installs its own flush, which would take the
// Output for a FILE.
void OnFlush(png_structp) {}

bool WriteRows(png_structp png, png_infop info, const std::uint8_t* rgba, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, png_get_error_ptr(png), OnWrite, OnFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // On writing, the filler is the fourth byte of each pixel that libpng drops.
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<std::size_t>(y) * row);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

void WriteOpaquePng(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height) {
  Output output;
  output.file = std::fopen(file.c_str(), "wb");
  if (!output.file) throw std::runtime_error(std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null `info` covers both failed creations and leaves `reason` empty, which selects the
  // fallback text below.
  bool written = info && WriteRows(png, info, rgba, width, height);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can first show here. An earlier
  // failure keeps its own reason.
  if (std::fclose(output.file) != 0 && written) {
    written = false;
    std::snprintf(output.reason, sizeof output.reason, "%s", std::strerror(errno));
  }
  if (!written) {
    std::error_code ignored;
    // The error_code form does not throw for a failed removal, so the write's own reason is still
    // the one reported.
    std::filesystem::remove(file, ignored);
    throw std::runtime_error(output.reason[0] ? output.reason : "libpng could not start");
  }
}

}  // namespace platform::render
