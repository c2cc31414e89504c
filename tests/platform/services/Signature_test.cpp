/*
 * Checks SHA-256 hashing in pieces against hashing in one go, and the conversion of a digest
 * between hex text and its 32 bytes.
 */
#include "platform/services/Signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Sha256StreamTest, PiecesHashAsTheWholeAndResetStartsAgain) {
  std::vector<std::uint8_t> bytes(100'000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  const std::string whole = platform::Sha256Hex(bytes);
  platform::Sha256Stream stream;
  EXPECT_EQ(stream.Hex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // The first piece leaves a 64-byte hash block partly filled; the next 65 bytes complete it and
  // spill 2 bytes into another.
  stream.Update(std::span(bytes).first(1));
  stream.Update(std::span(bytes).subspan(1, 65));
  EXPECT_NE(stream.Hex(), whole) << "Hex part-way does not end the stream";
  stream.Update(std::span(bytes).subspan(66));
  EXPECT_EQ(stream.Hex(), whole);
  stream.Reset();
  stream.Update(bytes);
  EXPECT_EQ(stream.Hex(), whole);
}

// The digest a catalogue keeps as bytes spells the same hex again; other text is refused.
TEST(Sha256DigestTest, HexRoundTripsAndOnlyLowerCaseDigestsAreRead) {
  const std::string empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  const auto digest = platform::Sha256Digest::OfHex(empty);
  ASSERT_TRUE(digest);
  EXPECT_EQ(digest->bytes[0], 0xe3);
  EXPECT_EQ(digest->bytes[31], 0x55);
  EXPECT_EQ(digest->Hex(), empty);
  // In order: empty, 63 digits, 65 digits, an upper-case digit, a non-hex letter, and a space that
  // keeps the length at 64.
  for (const std::string& refused : {std::string(), empty.substr(1), empty + "0", "E3" + empty.substr(2),
                                    "g3" + empty.substr(2), " " + empty.substr(1)})
    EXPECT_FALSE(platform::Sha256Digest::OfHex(refused)) << refused;
}
