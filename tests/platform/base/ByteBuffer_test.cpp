/*
 * Tests a byte buffer that holds either its own memory or a mapped file behind one interface.
 * ReadFile picks between the two by size, while MapFile maps even a small file. The tests check
 * that choice, the errors for paths that cannot be read, the handing over of contents by moves,
 * and a mapping whose file is replaced under it.
 */
#include "platform/base/ByteBuffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <system_error>

#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::ByteBuffer;
using ::testing::HasSubstr;

std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  // The cast keeps the low byte, giving 7, 138, 13 and so on. Since 131 is odd, 256 neighbouring
  // bytes all differ, so content shifted by a few bytes does not compare equal.
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 131 + 7);
  return text;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class ByteBufferTest : public testsupport::EngineTest {};

TEST_F(ByteBufferTest, ReadFile_MapsLargeFiles_ReadsSmallOnesIntoExactMemory) {
  struct Case {
    std::size_t size;
    bool mapped;
  };
  // The sizes include both sides of the switch: one byte below kMapThreshold is read into memory,
  // and exactly kMapThreshold is mapped.
  const Case cases[] = {{0, false},
                        {9, false},
                        {ByteBuffer::kMapThreshold - 1, false},
                        {ByteBuffer::kMapThreshold, true},
                        {ByteBuffer::kMapThreshold * 3 + 12345, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string content = Pattern(c.size);
    ByteBuffer buffer = ByteBuffer::ReadFile(Assets().Write("file.bin", content));
    EXPECT_EQ(buffer.IsMapped(), c.mapped);
    EXPECT_EQ(buffer.SourceFd() >= 0, c.mapped) << "a mapping keeps its file open; memory holds nothing open";
    // Memory must be reserved to the exact size, with no spare room, and a mapping reserves none.
    EXPECT_EQ(buffer.Reserved(), c.mapped ? 0 : c.size);
    EXPECT_EQ(buffer.size(), c.size);
    EXPECT_EQ(buffer, Bytes(content));
  }
}

TEST_F(ByteBufferTest, ReadAndMap_RefuseWhatIsNoRegularFile_NamingIt) {
  fs::create_directories(Assets().Path() / "folder");
  struct Case {
    fs::path path;
    std::errc code;
  };
  const Case cases[] = {{Assets().Path() / "missing.bin", std::errc::no_such_file_or_directory},
                        {Assets().Path() / "folder", std::errc::is_a_directory},
                        {"/dev/zero", std::errc::invalid_argument}};  // endless: never read
  for (const Case& c : cases) {
    // Both functions must refuse the same paths with the same codes, so neither may rely on the
    // other's checks.
    for (auto read : {&ByteBuffer::ReadFile, &ByteBuffer::MapFile}) {
      SCOPED_TRACE(c.path.string());
      try {
        read(c.path);
        ADD_FAILURE() << "read without an error";
      } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), c.code);
        EXPECT_THAT(error.what(), HasSubstr(c.path.string()));
      }
    }
  }
}

TEST_F(ByteBufferTest, Moves_HandOverMemoryAndMappingsWithoutCopying) {
  std::vector<std::uint8_t> owned = Bytes("owned bytes");
  // The address is noted before the move, because equal bytes alone would not show that nothing
  // was copied.
  const std::uint8_t* where = owned.data();
  ByteBuffer memory(std::move(owned));
  EXPECT_EQ(memory.data(), where);
  ByteBuffer moved = std::move(memory);
  EXPECT_EQ(moved.data(), where);
  EXPECT_TRUE(memory.empty());  // NOLINT: the moved-from state is part of the contract

  ByteBuffer mapped = ByteBuffer::MapFile(Assets().Write("m.bin", "mapped"));
  const std::uint8_t* mapping = mapped.data();
  // The target still owns memory here, so this assignment has to replace one kind of storage with
  // the other.
  moved = std::move(mapped);
  EXPECT_TRUE(moved.IsMapped());
  EXPECT_EQ(moved.data(), mapping);
  EXPECT_EQ(moved, Bytes("mapped"));
  EXPECT_TRUE(mapped.empty());  // NOLINT
  // The file descriptor goes along with the mapping, and the source is left with -1 and nothing to
  // close.
  EXPECT_EQ(mapped.SourceFd(), -1);
  moved.Reset();
  EXPECT_TRUE(moved.empty());
  EXPECT_FALSE(moved.IsMapped());
}

// An asset replaced the atomic way (a new file renamed over it) while mapped: the buffer
// keeps showing the file it mapped.
TEST_F(ByteBufferTest, Mapping_OutlivesItsFileBeingReplacedOrRemoved) {
  // Ten bytes over the threshold, so that ReadFile maps the file.
  const std::string first = Pattern(ByteBuffer::kMapThreshold + 10);
  auto path = Assets().Write("asset.bin", first);
  ByteBuffer buffer = ByteBuffer::ReadFile(path);
  ASSERT_TRUE(buffer.IsMapped());
  auto replacement = Assets().Write("asset.bin.new", "replacement");
  ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);
  EXPECT_EQ(buffer, Bytes(first));
  // The name now belongs to the replacement. The mapped file lost its name at the rename and lives
  // on only through what still holds it open.
  fs::remove(path);
  EXPECT_EQ(buffer, Bytes(first));
}

}  // namespace
