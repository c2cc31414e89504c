#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/ui/PictureDecoder.h"

namespace {

using ::testing::HasSubstr;

// One PNG as libpng writes it: `samples` holds every channel of every pixel, rows top to
// bottom, at the file's bit depth.
struct PngSpec {
  int width = 0;
  int height = 0;
  int type = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  std::vector<std::uint16_t> samples;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;
  std::optional<png_color_16> key;  // the tRNS colour of a grey or RGB file

  PngSpec Interlaced() const { return With([](PngSpec& s) { s.interlaced = true; }); }
  PngSpec Palette(std::vector<png_color> colours, std::vector<png_byte> alpha) const {
    return With([&](PngSpec& s) { s.palette = colours, s.paletteAlpha = alpha; });
  }
  PngSpec Key(std::uint16_t red, std::uint16_t green, std::uint16_t blue, std::uint16_t gray = 0) const {
    png_color_16 colour{};
    colour.red = red, colour.green = green, colour.blue = blue, colour.gray = gray;
    return With([&](PngSpec& s) { s.key = colour; });
  }
  template <class F>
  PngSpec With(F change) const {
    PngSpec copy = *this;
    change(copy);
    return copy;
  }
};

PngSpec Png(int width, int height, int type, int depth, std::vector<std::uint16_t> samples) {
  PngSpec spec;
  spec.width = width, spec.height = height, spec.type = type, spec.depth = depth, spec.samples = std::move(samples);
  return spec;
}

void Fail(png_structp, png_const_charp message) {
  std::fprintf(stderr, "the test's PNG writer failed: %s\n", message);
  std::abort();
}

void Append(png_structp png, png_bytep data, std::size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

std::string EncodePng(const PngSpec& spec) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.type,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.paletteAlpha.empty())
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  if (spec.key) png_set_tRNS(png, info, nullptr, 0, &*spec.key);
  png_write_info(png, info);
  if (spec.depth < 8) png_set_packing(png);  // one sample a byte in, packed in the file
  const std::size_t perRow = spec.samples.size() / static_cast<std::size_t>(spec.height);
  std::vector<png_byte> bytes;
  for (std::uint16_t sample : spec.samples) {
    if (spec.depth == 16) bytes.push_back(static_cast<png_byte>(sample >> 8));
    bytes.push_back(static_cast<png_byte>(sample));
  }
  const std::size_t rowBytes = perRow * (spec.depth == 16 ? 2 : 1);
  std::vector<png_bytep> rows;
  for (int y = 0; y < spec.height; ++y) rows.push_back(bytes.data() + static_cast<std::size_t>(y) * rowBytes);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> Grey(std::initializer_list<int> levels, int alpha = 255) {
  std::vector<std::uint8_t> rgba;
  for (int level : levels) {
    const auto l = static_cast<std::uint8_t>(level);
    rgba.insert(rgba.end(), {l, l, l, static_cast<std::uint8_t>(alpha)});
  }
  return rgba;
}

// Adam7 spreads a 9x7 picture over all seven passes; 2-bit samples pack four a byte.
PngSpec InterlacedGrey() {
  std::vector<std::uint16_t> samples;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) samples.push_back(static_cast<std::uint16_t>((x + 2 * y) % 4));
  return Png(9, 7, PNG_COLOR_TYPE_GRAY, 2, samples).Interlaced();
}
std::vector<std::uint8_t> InterlacedGreyPixels() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const auto level = static_cast<std::uint8_t>((x + 2 * y) % 4 * 85);
      rgba.insert(rgba.end(), {level, level, level, 255});
    }
  return rgba;
}

TEST(PngDecoderTest, EveryKindOfPngDecodesToTheRgbaItEncodes) {
  struct Case {
    const char* name;
    PngSpec spec;
    std::vector<std::uint8_t> rgba;
  };
  const Case cases[] = {
      // Entries past the end of the tRNS list are opaque.
      {"palette-trns",
       Png(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0, 1, 2, 3}).Palette({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}}, {0, 128}),
       {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 9, 8, 7, 255}},
      {"grey-1bit", Png(3, 2, PNG_COLOR_TYPE_GRAY, 1, {0, 1, 0, 1, 1, 0}), Grey({0, 255, 0, 255, 255, 0})},
      // A 4-bit level of 5 is 5 * 17 at 8 bits; only the key level turns transparent.
      {"grey-trns", Png(3, 1, PNG_COLOR_TYPE_GRAY, 4, {5, 15, 0}).Key(0, 0, 0, 5),
       {85, 85, 85, 0, 255, 255, 255, 255, 0, 0, 0, 255}},
      {"grey-alpha", Png(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 200, 255}), {10, 10, 10, 20, 200, 200, 200, 255}},
      // 16-bit samples keep their high byte.
      {"rgba-16bit",
       Png(1, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x1234, 0xABCD, 0xFF00, 0x80FF, 0x00FF, 0x0100, 0xFFFF, 0x0001}),
       {0x12, 0xAB, 0xFF, 0x80, 0x00, 0x01, 0xFF, 0x00}},
      {"rgb-trns", Png(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 1, 2, 4}).Key(1, 2, 3), {1, 2, 3, 0, 1, 2, 4, 255}},
      // The key is matched on all 16 bits: the second pixel has the key's high bytes.
      {"rgb-16bit-trns",
       Png(2, 1, PNG_COLOR_TYPE_RGB, 16, {0x0102, 0x0304, 0x0506, 0x0102, 0x0304, 0x0507}).Key(0x0102, 0x0304, 0x0506),
       {1, 3, 5, 0, 1, 3, 5, 255}},
      {"interlaced", InterlacedGrey(), InterlacedGreyPixels()},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = platform::render::DecodePictureFile(dir.Write(std::string(c.name) + ".png", EncodePng(c.spec)));
    EXPECT_EQ(picture->Width(), c.spec.width);
    EXPECT_EQ(picture->Height(), c.spec.height);
    EXPECT_EQ(picture->Pixels(), c.rgba);
  }
}

// Where a chunk's data starts, and its CRC, which follows the data.
std::size_t ChunkData(const std::string& png, const char* type) { return png.find(type) + 4; }
std::size_t ChunkCrc(const std::string& png, const char* type) {
  const std::size_t data = ChunkData(png, type);
  std::uint32_t length = 0;
  for (std::size_t i = data - 8; i < data - 4; ++i) length = length << 8 | static_cast<unsigned char>(png[i]);
  return data + length;
}

TEST(PngDecoderTest, DamagedPngsAreErrorsNamingTheFileAndLibpngsReason) {
  const std::string good = EncodePng(InterlacedGrey());
  std::string badHeaderCrc = good;
  badHeaderCrc[ChunkCrc(good, "IHDR")] ^= 1;
  std::string badDataCrc = good;
  badDataCrc[ChunkCrc(good, "IDAT")] ^= 1;
  std::string badDeflate = good;
  badDeflate[ChunkData(good, "IDAT")] ^= 1;
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated.png", good.substr(0, ChunkData(good, "IDAT") + 4), "the data ends early"},
      {"header-crc.png", badHeaderCrc, "IHDR: CRC error"},
      {"data-crc.png", badDataCrc, "IDAT: CRC error"},
      {"deflate.png", badDeflate, "IDAT: incorrect header check"},
      {"signature-only.png", good.substr(0, 8), "its header declares no size"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.Write(c.name, c.bytes);
    try {
      platform::render::DecodePictureFile(file);
      ADD_FAILURE() << "decoded";
    } catch (const platform::PictureError& error) {
      EXPECT_THAT(error.what(), HasSubstr("picture " + file.string() + " does not decode: "));
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
  }
}

// A BMP of two pixels, bottom row first in the file, blue-green-red, rows padded to 4 bytes.
std::string TwoRowBmp() {
  auto le = [](std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
  };
  const std::string rows = std::string("\x30\x20\x10\0", 4) + std::string("\x03\x02\x01\0", 4);
  return "BM" + le(54 + 8, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(1, 4) + le(2, 4) + le(1, 2) + le(24, 2) +
         le(0, 4) + le(8, 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4) + rows;
}

// A sound picture of another format is refused all the same: no decoder but PNG's and
// JPEG's ever sees the bytes.
TEST(PngDecoderTest, OtherFormatsAreRefused_EvenWhenSound) {
  testsupport::TempDir dir;
  const auto file = dir.Write("two.bmp", TwoRowBmp());
  for (auto read : {+[](const std::filesystem::path& f) { platform::render::DecodePictureFile(f); },
                    +[](const std::filesystem::path& f) { platform::render::ProbePictureFile(f); }}) {
    try {
      read(file);
      ADD_FAILURE() << "read";
    } catch (const platform::PictureError& error) {
      EXPECT_THAT(error.what(), HasSubstr("picture " + file.string() + " does not decode: not a PNG or JPEG file"));
    }
  }
}

}  // namespace

// Halved, each pixel is the mean of those it covers weighted by their alpha: a transparent
// neighbour lends no colour to an edge; an odd side keeps its last row or column alone.
TEST(PngDecoderTest, AShrunkPngAveragesByAlphaAndRoundsOddSidesUp) {
  // 3x2: an opaque red beside three transparent greens, then a lone blue column.
  const auto spec = Png(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                        {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255,  //
                         0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255});
  testsupport::TempDir dir;
  const auto file = dir.Write("edge.png", EncodePng(spec));
  auto half = platform::render::DecodePictureFile(file, 1);
  ASSERT_EQ(half->Width(), 2);
  ASSERT_EQ(half->Height(), 1);
  EXPECT_EQ(half->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 64, 0, 0, 255, 255}));
  auto eighth = platform::render::DecodePictureFile(file, 3);
  EXPECT_EQ(eighth->Width(), 1);
  EXPECT_EQ(eighth->Height(), 1);
  EXPECT_EQ(platform::render::DecodePictureFile(file, 0)->Pixels().size(), 3u * 2 * 4);
}
