#include "platform/services/File.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::File;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class FileTest : public testsupport::EngineTest {};

TEST_F(FileTest, WriteAsync_ReplacesEarlierFile_KeepsItsMode_AndLeavesNoTemporary) {
  auto target = Assets().Write("mods/farm.mcaddon", "old content that is longer than the new");
  ::chmod(target.c_str(), 0640);
  auto task = File::WriteAllBytesAsync(target, Bytes("new"));
  EXPECT_FALSE(task.IsDone()) << "the write completes on the main thread, not inside the call";
  Engine().RunFrame();
  ASSERT_TRUE(task.IsDone());
  task.Result();
  EXPECT_EQ(ReadText(target), "new");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_THAT(Listing(target.parent_path()), ElementsAre("farm.mcaddon"));
}

// A file of 2 GiB or more is past what 32-bit file offsets can describe: stat of it fails
// there unless the build uses 64-bit ones, and the replacement then lost its permissions.
// The old file is sparse, so it takes next to no disk; where the file system cannot hold
// it at all, the test says why and skips.
TEST_F(FileTest, Write_OverAFileOfTwoGibibytesOrMore_KeepsItsMode) {
  static_assert(sizeof(off_t) == 8, "the build must use 64-bit file offsets");
  constexpr off_t kSize = (off_t{2} << 30) + 4096;
  constexpr unsigned long long kRoomNeeded = 64ull << 20;
  auto target = Assets().Write("mods/huge.mcaddon", "");
  struct statvfs disk {};
  ASSERT_EQ(::statvfs(target.parent_path().c_str(), &disk), 0);
  if (static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kRoomNeeded)
    GTEST_SKIP() << "less than 64 MiB free in " << target.parent_path() << " for the large-file test";
  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const int grown = ::ftruncate(fd, kSize) == 0 ? 0 : errno;
  ::close(fd);
  if (grown != 0) {
    fs::remove(target);
    GTEST_SKIP() << "cannot make a file of " << kSize << " bytes in " << target.parent_path() << ": "
                 << std::strerror(grown);
  }
  ::chmod(target.c_str(), 0604);

  File::WriteAllBytes(target, Bytes("small"));
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(ReadText(target), "small");
  EXPECT_THAT(Listing(target.parent_path()), ElementsAre("huge.mcaddon"));
}

TEST_F(FileTest, WriteAsync_MissingFolder_FailsNamingTheFile_AndCreatesNothing) {
  auto target = Assets().Path() / "no such folder" / "farm.mcaddon";
  auto task = File::WriteAllBytesAsync(target, Bytes("x"));
  Engine().RunFrame();
  ASSERT_TRUE(task.IsFailed());
  try {
    task.Result();
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    EXPECT_THAT(error.what(), HasSubstr(target.string()));
  }
  EXPECT_FALSE(fs::exists(target.parent_path()));
}

TEST_F(FileTest, Write_OverADirectory_FailsAndLeavesItAlone) {
  auto folder = Assets().Path() / "taken";
  fs::create_directories(folder / "inside");
  EXPECT_THROW(File::WriteAllBytes(folder, Bytes("x")), std::system_error);
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_THAT(Listing(Assets().Path()), ElementsAre("taken"));
}

// A mapped buffer is copied file to file in the kernel, an owned one written from memory;
// both in several pieces here, so a piece boundary is crossed.
TEST_F(FileTest, Write_FromMappingOrMemory_GivesTheSameFile) {
  std::string content(20 * 1024 * 1024 + 321, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 + 7);
  auto source = Assets().Write("streaming/big.mcaddon", content);
  fs::create_directories(Assets().Path() / "data");
  for (bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "mapped" : "owned");
    platform::ByteBuffer bytes = platform::ByteBuffer::ReadFile(source);
    if (!mapped) bytes = platform::ByteBuffer(bytes.ToVector());
    ASSERT_EQ(bytes.IsMapped(), mapped);
    auto target = Assets().Path() / "data" / "big.mcaddon";
    File::WriteAllBytes(target, bytes);
    EXPECT_TRUE(ReadText(target) == content);
    EXPECT_THAT(Listing(target.parent_path()), ElementsAre("big.mcaddon"));
  }
}

// A streaming file cut short while mapped: the write fails plainly (no SIGBUS), the
// installed file stays as it was and no temporary is left.
TEST_F(FileTest, Write_OfAMappingWhoseFileWasTruncated_FailsAndKeepsTheEarlierFile) {
  auto source = Assets().Write("streaming/big.mcaddon", std::string(3 * 1024 * 1024, 'x'));
  platform::ByteBuffer bytes = platform::ByteBuffer::ReadFile(source);
  ASSERT_TRUE(bytes.IsMapped());
  ASSERT_EQ(::truncate(source.c_str(), 1024 * 1024), 0);
  auto target = Assets().Write("data/big.mcaddon", "installed earlier");
  try {
    File::WriteAllBytes(target, bytes);
    ADD_FAILURE() << "a short source was written as if whole";
  } catch (const std::system_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(target.string()));
    EXPECT_THAT(error.what(), HasSubstr("shorter"));
  }
  EXPECT_EQ(ReadText(target), "installed earlier");
  EXPECT_THAT(Listing(target.parent_path()), ElementsAre("big.mcaddon"));
}

// A child process whose file-size limit stops the write halfway.
TEST_F(FileTest, Write_FailingMidway_LeavesEarlierFileIntactAndNoTemporary) {
  const std::string earlier = "the earlier, installed file\n";
  auto target = Assets().Write("installed.bin", earlier);
  const std::vector<std::uint8_t> big(256 * 1024, 0x5A);

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int status = 3;
    try {
      File::WriteAllBytes(target, big);
      status = 1;
    } catch (const std::system_error& error) {
      status = error.code() == std::errc::file_too_large ? 0 : 2;
    }
    ::_exit(status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded, 2: another error";
  EXPECT_EQ(ReadText(target), earlier);
  EXPECT_THAT(Listing(Assets().Path()), ElementsAre("installed.bin"));
}

// A file written in pieces (a download): nothing shows at the target until the commit, an
// abandoned one leaves the earlier file and no temporary, and Restart starts it over.
TEST_F(FileTest, Replacement_InPieces_ShowsOnlyOnCommit_AndAnAbandonedOneLeavesNothing) {
  const fs::path root = Assets().Path();
  Assets().Write("mods/farm.mcaddon", "the earlier file");
  {
    platform::FileReplacement abandoned(root, "mods/farm.mcaddon");
    abandoned.Append(Bytes("half of a"));
    EXPECT_EQ(ReadText(root / "mods/farm.mcaddon"), "the earlier file");
    EXPECT_EQ(Listing(root / "mods").size(), 2u) << "the temporary beside the target";
  }
  EXPECT_THAT(Listing(root / "mods"), ElementsAre("farm.mcaddon"));
  EXPECT_EQ(ReadText(root / "mods/farm.mcaddon"), "the earlier file");

  platform::FileReplacement replacement(root, "mods/farm.mcaddon");
  replacement.Append(Bytes("bytes from a server that ignored the range"));
  replacement.Restart();
  replacement.Append(Bytes("new "));
  replacement.Append(Bytes("file"));
  EXPECT_EQ(replacement.Size(), 8u);
  replacement.Commit();
  EXPECT_EQ(ReadText(root / "mods/farm.mcaddon"), "new file");
  EXPECT_THAT(Listing(root / "mods"), ElementsAre("farm.mcaddon"));
  EXPECT_THROW(replacement.Commit(), std::logic_error);

  for (const char* outside : {"../escaped.bin", "missing/folder.bin"}) {
    SCOPED_TRACE(outside);
    EXPECT_THROW(platform::FileReplacement(root, outside), std::system_error);
  }
  EXPECT_FALSE(fs::exists(root.parent_path() / "escaped.bin"));
}

}  // namespace
