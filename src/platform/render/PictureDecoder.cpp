#include "platform/ui/PictureDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/BoundedFile.h"
#include "platform/render/HalvePixels.h"
#include "platform/render/JpegReader.h"
#include "platform/render/PngReader.h"

namespace platform::render {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

bool IsPng(const std::string& bytes) { return bytes.starts_with(kPngSignature); }
bool IsJpeg(const std::string& bytes) { return bytes.starts_with(std::string_view("\xFF\xD8\xFF", 3)); }

// The size a PNG or JPEG header declares, read before decoding so that a small file
// declaring a huge picture is refused before it takes the memory.
std::optional<std::pair<std::uint32_t, std::uint32_t>> DeclaredSize(const std::string& bytes) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  if (bytes.size() >= 24 && IsPng(bytes) && bytes.compare(12, 4, "IHDR") == 0)
    return std::pair{byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19),
                     byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23)};
  if (IsJpeg(bytes)) {
    for (std::size_t i = 2; i + 9 < bytes.size();) {
      if (byte(i) != 0xFF) return std::nullopt;
      const std::uint32_t marker = byte(i + 1);
      if (marker == 0xFF) { ++i; continue; }
      const std::size_t length = byte(i + 2) << 8 | byte(i + 3);
      const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) return std::pair{byte(i + 7) << 8 | byte(i + 8), byte(i + 5) << 8 | byte(i + 6)};
      if (length < 2) return std::nullopt;
      i += 2 + length;
    }
  }
  return std::nullopt;
}

void CheckSize(const std::filesystem::path& file, std::uint64_t width, std::uint64_t height) {
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    throw PictureError("picture " + file.string() + " is too large: " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels, at most " + std::to_string(kMaxPictureSide) +
                       " on each side");
  if (width * height > kMaxPicturePixels)
    throw PictureError("picture " + file.string() + " is too large: " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels, at most " + std::to_string(kMaxPicturePixels) +
                       " pixels in all");
}

// Only PNG and JPEG are decoded, and only once their header has declared a size that
// fits: other formats' decoders take the memory a header claims before they look further.
std::pair<std::uint32_t, std::uint32_t> CheckedHeader(const std::filesystem::path& file, const std::string& bytes) {
  if (!IsPng(bytes) && !IsJpeg(bytes))
    throw PictureError("picture " + file.string() + " does not decode: not a PNG or JPEG file");
  const auto declared = DeclaredSize(bytes);
  if (!declared || declared->first == 0 || declared->second == 0)
    throw PictureError("picture " + file.string() + " does not decode: its header declares no size");
  CheckSize(file, declared->first, declared->second);
  return *declared;
}

std::shared_ptr<const Picture> DecodePng(const std::filesystem::path& file, const std::string& bytes, int shrink) {
  try {
    PngReader png(bytes);
    CheckSize(file, static_cast<std::uint64_t>(png.Width()), static_cast<std::uint64_t>(png.Height()));
    int width = png.Width();
    int height = png.Height();
    std::vector<std::uint8_t> pixels = png.ReadPixels();
    for (int i = 0; i < shrink; ++i) HalvePixels(pixels, width, height);
    return std::make_shared<const Picture>(width, height, std::move(pixels), file.string());
  } catch (const PictureError&) {
    throw;
  } catch (const std::runtime_error& error) {
    throw PictureError("picture " + file.string() + " does not decode: " + error.what());
  }
}

std::shared_ptr<const Picture> DecodeJpeg(const std::filesystem::path& file, const std::string& bytes, int shrink) {
  try {
    JpegReader jpeg(bytes);
    CheckSize(file, static_cast<std::uint64_t>(jpeg.Width()), static_cast<std::uint64_t>(jpeg.Height()));
    return std::make_shared<const Picture>(ShrunkSide(jpeg.Width(), shrink), ShrunkSide(jpeg.Height(), shrink),
                                           jpeg.ReadPixels(shrink), file.string());
  } catch (const PictureError&) {
    throw;
  } catch (const std::runtime_error& error) {
    throw PictureError("picture " + file.string() + " does not decode: " + error.what());
  }
}

// The bytes of `file`, read once (or only its first `count`) before anything decodes, so
// that a missing file and a broken picture get different messages; only a regular file
// under the cap is read (a FIFO must not hang a load). A file that is empty is no picture.
std::string ReadPicture(const std::filesystem::path& file, std::size_t count = kMaxPictureFileBytes) {
  std::string bytes;
  try {
    bytes = count < kMaxPictureFileBytes ? ReadBoundedFileStart(file, kMaxPictureFileBytes, count)
                                         : ReadBoundedFile(file, kMaxPictureFileBytes);
  } catch (const BoundedInputError& error) {
    throw PictureError("picture " + error.Source() + " " + error.Problem());
  }
  if (bytes.empty()) throw PictureError("picture " + file.string() + " does not decode: the file is empty");
  return bytes;
}

// A PNG's size is in its first 24 bytes, a JPEG's in its frame header after the metadata
// segments, which nearly always end within this.
constexpr std::size_t kProbeBytes = 64u << 10;

std::shared_ptr<const Picture> Decode(const std::filesystem::path& file, const std::string& bytes, int shrink) {
  CheckedHeader(file, bytes);
  return IsPng(bytes) ? DecodePng(file, bytes, shrink) : DecodeJpeg(file, bytes, shrink);
}

}  // namespace

std::shared_ptr<const Picture> DecodePictureFile(const std::filesystem::path& file) {
  return Decode(file, ReadPicture(file), 0);
}

std::shared_ptr<const Picture> DecodePictureFile(const std::filesystem::path& file, int shrink) {
  return Decode(file, ReadPicture(file), std::clamp(shrink, 0, kMaxPictureShrink));
}

PictureSize ProbePictureFile(const std::filesystem::path& file) {
  std::string start = ReadPicture(file, kProbeBytes);
  // Metadata past the bytes read: the whole file, as the decoder would read it.
  if (start.size() == kProbeBytes && IsJpeg(start) && !DeclaredSize(start)) start = ReadPicture(file);
  const auto [width, height] = CheckedHeader(file, start);
  return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace platform::render
