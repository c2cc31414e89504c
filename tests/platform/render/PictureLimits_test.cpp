#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "EngineFixture.h"
#include "platform/ui/PictureDecoder.h"

namespace {

using ::testing::HasSubstr;

std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// A PNG signature and header declaring the size; no pixel data follows. A picture this big
// would take gigabytes once decoded.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + "IHDR" + BigEndian(width) + BigEndian(height) +
         std::string("\x08\x06\x00\x00\x00", 5) + BigEndian(0);
}

// A JPEG start, one comment segment, then a baseline frame header declaring the size.
std::string JpegHeader(std::uint16_t width, std::uint16_t height) {
  std::string jpeg("\xFF\xD8\xFF\xFE\x00\x04hi\xFF\xC0\x00\x11\x08", 13);
  jpeg += {static_cast<char>(height >> 8), static_cast<char>(height), static_cast<char>(width >> 8),
           static_cast<char>(width)};
  return jpeg + std::string(12, '\0');
}

TEST(PictureLimitsTest, OversizedPicturesAndFilesThatAreNotPicturesAreRefusedBeforeDecoding) {
  testsupport::TempDir dir;
  const auto fifo = dir.Path() / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path file;
    const char* reason;
  };
  const Case cases[] = {
      {dir.Write("huge.png", PngHeader(16000, 16000)), "is too large: 16000x16000 pixels, at most 8192 on each side"},
      {dir.Write("wide.png", PngHeader(8193, 1)), "is too large: 8193x1 pixels"},
      {dir.Write("huge.jpg", JpegHeader(9000, 20)), "is too large: 9000x20 pixels"},
      {dir.Write("many.png", PngHeader(8192, 8192)), "8192x8192 pixels, at most 16777216 pixels in all"},
      {dir.Write("many.jpg", JpegHeader(5000, 4000)), "at most 16777216 pixels in all"},
      // Other formats' decoders allocate what their header claims: refused from the magic bytes.
      {dir.Write("bomb.bmp", "BM" + std::string(16, '\0') + "\x30\x75\0\0\x30\x75\0\0\x01\0\x18\0"), "not a PNG or JPEG file"},
      {dir.Write("bomb.gif", std::string("GIF89a\x40\x9c\x40\x9c\0\0\0", 13)), "not a PNG or JPEG file"},
      {dir.Write("bomb.pgm", "P5 40000 40000 255\n"), "not a PNG or JPEG file"},
      {dir.Write("sizeless.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x02", 6) + std::string(20, '\0')), "declares no size"},
      // Within the caps the header passes and the decoder says what is wrong.
      {dir.Write("fine.png", PngHeader(4096, 4096)), "does not decode"},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    try {
      platform::render::DecodePictureFile(c.file);
      ADD_FAILURE() << "decoded";
    } catch (const platform::PictureError& error) {
      EXPECT_THAT(error.what(), HasSubstr("picture " + c.file.string()));
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
  }
}

}  // namespace
