/*
 * Exercises a disk cache that names files by the SHA-256 of their content and holds them under a
 * total size. Store checks the bytes against the given hash and size before keeping them, and Find
 * checks the file again before answering. A successful Find also counts as a use, which decides
 * what is evicted next.
 */
#include "platform/services/HashedFileCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/Signature.h"
#include "support/EngineFixture.h"

namespace {

// Every byte is the seed, so different seeds give different content and hashes.
std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t seed) { return std::vector<std::uint8_t>(size, seed); }

}  // namespace

TEST(HashedFileCacheTest, OverTheCapTheLeastRecentlyUsedGoFirst) {
  testsupport::TempDir dir;
  // Two files of 1000 bytes fit under 2500; the third makes 3000 and pushes one out.
  platform::HashedFileCache cache(dir.Path() / "pictures", 2500);
  const auto a = Bytes(1000, 1), b = Bytes(1000, 2), c = Bytes(1000, 3);
  const auto ha = platform::Sha256Hex(a), hb = platform::Sha256Hex(b), hc = platform::Sha256Hex(c);
  cache.Store(ha, a.size(), a);
  cache.Store(hb, b.size(), b);
  ASSERT_TRUE(cache.Find(ha, a.size())) << "a used again: b is now the least recently used";
  const auto stored = cache.Store(hc, c.size(), c);
  EXPECT_EQ(stored, dir.Path() / "pictures" / hc);
  EXPECT_TRUE(cache.Find(ha, a.size()));
  EXPECT_FALSE(cache.Find(hb, b.size()));
  EXPECT_TRUE(cache.Find(hc, c.size()));

  // A file larger than the whole cap is kept while it is the one just stored.
  const auto big = Bytes(4000, 4);
  cache.Store(platform::Sha256Hex(big), big.size(), big);
  EXPECT_TRUE(cache.Find(platform::Sha256Hex(big), big.size()));
  EXPECT_FALSE(cache.Find(ha, a.size()));
  EXPECT_FALSE(cache.Find(hc, c.size()));
}

TEST(HashedFileCacheTest, RefusesBytesOrFilesThatDoNotMatch) {
  testsupport::TempDir dir;
  platform::HashedFileCache cache(dir.Path(), 1 << 20);
  const auto a = Bytes(100, 7);
  const auto ha = platform::Sha256Hex(a);
  auto flipped = a;
  flipped[50] ^= 1;
  EXPECT_THROW(cache.Store(ha, a.size(), flipped), std::runtime_error);
  EXPECT_THROW(cache.Store(ha, a.size() + 1, a), std::runtime_error);
  // Three characters are swapped for three, so the length is still that of a real hash and only
  // the characters give it away.
  EXPECT_THROW(cache.Store("../" + ha.substr(3), a.size(), a), std::runtime_error);
  EXPECT_FALSE(cache.Find(ha, a.size()));
  EXPECT_FALSE(cache.Find("../x", 1));

  const auto kept = cache.Store(ha, a.size(), a);
  // A lookup with the wrong size deletes the file, which is why it is stored again below.
  EXPECT_FALSE(cache.Find(ha, a.size() + 1)) << "another size than asked: dropped";
  EXPECT_FALSE(std::filesystem::exists(kept));
  cache.Store(ha, a.size(), a);
  // Opening for both reading and writing avoids truncation, so one byte changes while the size
  // stays 100 and only the hash can tell.
  std::ofstream(kept, std::ios::binary | std::ios::in | std::ios::out).put('x');
  EXPECT_FALSE(cache.Find(ha, a.size())) << "damaged on disk: dropped";
  EXPECT_FALSE(std::filesystem::exists(kept));
}
