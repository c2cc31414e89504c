/*
 * Reads key seeds from text files in the source tree and signs test text with them, giving the
 * signature as hex.
 */
#pragma once
// The tests' signing keys (tests/content/catalogue/*-key.txt): the test key, which test
// copies of the assets trust, and another that nothing trusts.
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/services/Signature.h"

namespace testsupport {

inline platform::KeySeed ReadSeed(const char* name) {
  std::ifstream in(std::filesystem::path(MODSHELF_SOURCE_DIR) / "tests/content/catalogue" / name);
  // A file that cannot be opened raises nothing here and leaves this empty, so the parsed bytes
  // are checked before they are copied.
  std::string hex;
  in >> hex;
  const auto bytes = platform::FromHex(hex, 32);
  if (!bytes) throw std::runtime_error(std::string("no key in ") + name);
  platform::KeySeed seed;
  std::copy(bytes->begin(), bytes->end(), seed.begin());
  return seed;
}

inline const platform::KeySeed& TestSeed() {
  // Read once, at first use; if reading throws, the next call tries again.
  static const platform::KeySeed seed = ReadSeed("test-key.txt");
  return seed;
}
inline const platform::KeySeed& OtherSeed() {
  static const platform::KeySeed seed = ReadSeed("other-key.txt");
  return seed;
}

inline std::string SignHex(const std::string& text, const platform::KeySeed& seed = TestSeed()) {
  return platform::ToHex(platform::SignDetached(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), seed));
}

}  // namespace testsupport
