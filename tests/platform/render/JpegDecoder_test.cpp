#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/ui/PictureDecoder.h"

namespace {

using ::testing::HasSubstr;

// A JPEG of `width` x `height` pixels of one colour (or grey), written by the same library at
// its best quality, so that decoding gives the colour back within a step or two.
std::string Jpeg(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool grey = false) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height) * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = red, rgb[i + 1] = green, rgb[i + 2] = blue;
  tjhandle writer = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int done = tjCompress2(writer, rgb.data(), width, 0, height, TJPF_RGB, &out, &size,
                               grey ? TJSAMP_GRAY : TJSAMP_444, 100, 0);
  std::string bytes = done == 0 ? std::string(reinterpret_cast<const char*>(out), size) : std::string();
  tjFree(out);
  tjDestroy(writer);
  return bytes;
}

TEST(JpegDecoderTest, ColourAndGreyJpegsDecodeToTheirPixels_AndProbeTheirSize) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::uint8_t red, green, blue;
  };
  const Case cases[] = {
      {"colour.jpg", Jpeg(5, 3, 200, 40, 90), 200, 40, 90},
      {"grey.jpg", Jpeg(5, 3, 120, 120, 120, true), 120, 120, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    const auto file = dir.Write(c.name, c.bytes);
    const auto size = platform::render::ProbePictureFile(file);
    EXPECT_EQ(size.width, 5);
    EXPECT_EQ(size.height, 3);
    auto picture = platform::render::DecodePictureFile(file);
    ASSERT_EQ(picture->Width(), 5);
    ASSERT_EQ(picture->Height(), 3);
    const auto& pixels = picture->Pixels();
    ASSERT_EQ(pixels.size(), 5u * 3 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      EXPECT_NEAR(pixels[i], c.red, 2);
      EXPECT_NEAR(pixels[i + 1], c.green, 2);
      EXPECT_NEAR(pixels[i + 2], c.blue, 2);
      EXPECT_EQ(pixels[i + 3], 255);
    }
  }
}

// A JPEG drawn small is scaled by its decoder, each side rounded up.
TEST(JpegDecoderTest, AShrunkJpegDecodesAtTheScaledSize) {
  testsupport::TempDir dir;
  const auto file = dir.Write("big.jpg", Jpeg(37, 20, 200, 40, 90));
  const int sizes[][2] = {{37, 20}, {19, 10}, {10, 5}, {5, 3}};
  for (int shrink = 0; shrink < 4; ++shrink) {
    SCOPED_TRACE(shrink);
    auto picture = platform::render::DecodePictureFile(file, shrink);
    ASSERT_EQ(picture->Width(), sizes[shrink][0]);
    ASSERT_EQ(picture->Height(), sizes[shrink][1]);
    EXPECT_NEAR(picture->Pixels()[0], 200, 3);
    EXPECT_NEAR(picture->Pixels()[picture->Pixels().size() - 2], 90, 3);
  }
}

// Damaged data after a sound header is an error naming the file and the decoder's reason.
TEST(JpegDecoderTest, DamagedDataIsAnErrorNamingTheFile) {
  std::string bytes = Jpeg(16, 16, 10, 20, 30);
  ASSERT_GT(bytes.size(), 200u);
  // The Huffman tables' counts: every one at its largest is no code the decoder accepts.
  const std::size_t tables = bytes.find("\xFF\xC4");
  ASSERT_NE(tables, std::string::npos);
  for (std::size_t i = tables + 5; i < tables + 21; ++i) bytes[i] = '\xFF';
  testsupport::TempDir dir;
  const auto file = dir.Write("damaged.jpg", bytes);
  try {
    platform::render::DecodePictureFile(file);
    ADD_FAILURE() << "decoded";
  } catch (const platform::PictureError& error) {
    EXPECT_THAT(error.what(), HasSubstr("picture " + file.string() + " does not decode: "));
  }
}

// A size is read from the header alone, but metadata may put a JPEG's frame header past
// the first bytes read: two 40,000-byte comment segments before it.
TEST(JpegDecoderTest, AFrameHeaderAfterLongMetadataIsStillFound) {
  testsupport::TempDir dir;
  const std::string plain = Jpeg(7, 4, 10, 200, 30);
  ASSERT_FALSE(plain.empty());
  const std::string body(40000 - 2, 'c');
  const std::string comment =
      std::string("\xFF\xFE", 2) + static_cast<char>(40000 >> 8) + static_cast<char>(40000 & 255) + body;
  const auto file = dir.Write("commented.jpg", plain.substr(0, 2) + comment + comment + plain.substr(2));
  const auto size = platform::render::ProbePictureFile(file);
  EXPECT_EQ(size.width, 7);
  EXPECT_EQ(size.height, 4);
  EXPECT_EQ(platform::render::DecodePictureFile(file)->Width(), 7);
}

}  // namespace
