/*
 * Wraps one libjpeg-turbo decompressor per reader: the constructor creates it and reads the size,
 * ReadPixels decodes from the same bytes, and the destructor frees it.
 */
#include "platform/render/JpegReader.h"

#include <turbojpeg.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform::render {
namespace {

// A progressive file of thousands of tiny scans costs minutes to decode for a few bytes of
// input; the decoder stops such a file after 500 scans.
constexpr int kFlags = TJFLAG_LIMITSCANS;

std::string Reason(void* decoder) { return tjGetErrorStr2(decoder); }

}  // namespace

JpegReader::JpegReader(std::string_view bytes) : bytes_(bytes), decoder_(tjInitDecompress()) {
  // Without a decompressor there is no handle to ask, so null fetches the library's general error
  // text.
  if (!decoder_) throw std::runtime_error(std::string("no JPEG decoder: ") + tjGetErrorStr2(nullptr));
  int subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(decoder_, reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size(), &width_,
                          &height_, &subsampling, &colourspace) != 0) {
    // The message is copied before its decoder goes, and the decoder is freed by hand because a
    // throwing constructor never runs the destructor.
    const std::string reason = Reason(decoder_);
    tjDestroy(decoder_);
    throw std::runtime_error(reason);
  }
}

JpegReader::~JpegReader() { tjDestroy(decoder_); }

std::vector<std::uint8_t> JpegReader::ReadPixels(int shrink) {
  // A shrink of 2 gives the factor 1/4, so a width of 1001 becomes 251.
  const tjscalingfactor factor{1, 1 << std::clamp(shrink, 0, 3)};
  const int width = TJSCALED(width_, factor);
  const int height = TJSCALED(height_, factor);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // A warning also returns nonzero, so the error code decides whether the pixels are kept.
  if (tjDecompress2(decoder_, reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size(), pixels.data(),
                    width, 0, height, TJPF_RGBA, kFlags) != 0 &&
      tjGetErrorCode(decoder_) != TJERR_WARNING)
    throw std::runtime_error(Reason(decoder_));
  return pixels;
}

}  // namespace platform::render
