// Writes under hostile conditions: a file-size limit, a folder that refuses writes, and a
// process killed at points inside the write loop. The earlier file must stay intact byte
// for byte, every failure must be reported as one, and what a killed write leaves behind
// must be gone after the next start's clean-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/AppPaths.h"
#include "platform/services/File.h"
#include "platform/services/Gallery.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::File;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Bytes Pattern(std::size_t size, std::uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 9));
  return bytes;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Lowers this process's file-size limit for the scope; with SIGXFSZ ignored a write past
// it fails with EFBIG instead of killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// Runs `body` in a child process and returns its wait status.
template <class F>
int InChild(F body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

class WriteFaultsTest : public testsupport::EngineTest {
 protected:
  WriteFaultsTest() {
    platform::AppSettings settings;
    settings.assets = Assets().Path();
    settings.data = data_.Path();
    settings.pictures = pictures_.Path();
    platform::AppPaths::Configure(settings);
  }
  ~WriteFaultsTest() override { platform::AppPaths::Reset(); }

  testsupport::TempDir data_;
  testsupport::TempDir pictures_;
};

TEST_F(WriteFaultsTest, OverTheFileSizeLimit_TheWriteFailsAndTheEarlierFileStays) {
  const fs::path target = data_.Path() / "mod.mcaddon";
  const Bytes earlier = Pattern(1000, 1);
  File::WriteAllBytes(target, earlier);
  {
    FileSizeLimit limit(4096);
    try {
      File::WriteAllBytes(target, Pattern(64 * 1024, 2));
      ADD_FAILURE() << "the write reported success";
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code().value(), EFBIG);
      EXPECT_THAT(error.what(), testing::HasSubstr("cannot write " + target.string() + " (writing)"));
    }
  }
  EXPECT_EQ(ReadBytes(target), earlier);
  EXPECT_EQ(Entries(data_.Path()), std::vector<std::string>{"mod.mcaddon"});
}

// The gallery save is reported as failed, in its task form and in its logged form.
TEST_F(WriteFaultsTest, GallerySave_OverTheFileSizeLimit_FailsAndTheEarlierPictureStays) {
  const fs::path album = pictures_.Path() / "Skins Minecraft";
  const Bytes earlier = Pattern(500, 3);
  auto first = platform::Gallery::SaveImageToGalleryAsync(earlier, "Skins Minecraft", "skins/a.png");
  Engine().RunFrame();
  ASSERT_TRUE(first.IsDone());
  first.Result();
  {
    FileSizeLimit limit(4096);
    auto task = platform::Gallery::SaveImageToGalleryAsync(Pattern(64 * 1024, 4), "Skins Minecraft", "skins/a.png");
    Engine().RunFrame();
    ASSERT_TRUE(task.IsDone());
    EXPECT_THROW(task.Result(), std::system_error);
    platform::Gallery::SaveImageToGallery(Pattern(64 * 1024, 5), "Skins Minecraft", "skins/a.png");
    Engine().RunFrame();
  }
  EXPECT_TRUE(platform::log::Contains("Could not save the picture: cannot write " + (album / "a.png").string()));
  EXPECT_EQ(ReadBytes(album / "a.png"), earlier);
  EXPECT_EQ(Entries(album), std::vector<std::string>{"a.png"});
}

// A folder that refuses writes. Root writes anywhere, so as root the write is tried by a
// child process that has given up root for the "nobody" user.
TEST_F(WriteFaultsTest, ReadOnlyFolder_TheWriteFailsAndTheEarlierFileStays) {
  const fs::path target = data_.Path() / "mod.mcaddon";
  const Bytes earlier = Pattern(1000, 6);
  File::WriteAllBytes(target, earlier);
  fs::permissions(data_.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const bool root = ::geteuid() == 0;
  const int status = InChild([&] {
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
    try {
      File::WriteAllBytes(target, Pattern(2000, 7));
    } catch (const std::system_error& error) {
      ::_exit(error.code().value() == EACCES ? 3 : 5);
    }
  });
  fs::permissions(data_.Path(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "0: reported success; 4: could not give up root; 5: another error";
  EXPECT_EQ(ReadBytes(target), earlier);
  EXPECT_EQ(Entries(data_.Path()), std::vector<std::string>{"mod.mcaddon"});
}

// A write killed at a seeded random byte of its loop (the file-size limit's signal stops
// the process exactly there) leaves the earlier file whole and a temporary that the next
// start removes. The same for a kill at a random moment of a run of writes.
TEST_F(WriteFaultsTest, KilledWrites_LeaveTheEarlierFileWhole_AndTheNextStartRemovesTheTemporary) {
  const fs::path target = data_.Path() / "mod.mcaddon";
  const Bytes earlier = Pattern(3000, 8);
  const Bytes next = Pattern(256 * 1024, 9);
  std::mt19937 random(20);
  for (int round = 0; round < 12; ++round) {
    File::WriteAllBytes(target, earlier);
    const rlim_t killAt = std::uniform_int_distribution<rlim_t>(0, next.size() - 1)(random);
    SCOPED_TRACE("killed at byte " + std::to_string(killAt));
    const int status = InChild([&] {
      ::signal(SIGXFSZ, SIG_DFL);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = killAt;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      File::WriteAllBytes(target, next);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    EXPECT_EQ(ReadBytes(target), earlier);
    EXPECT_EQ(Entries(data_.Path()).size(), 2u) << "the killed write's temporary";
    EXPECT_EQ(File::RemoveStaleTemporaries(data_.Path()), 1u);
    EXPECT_EQ(Entries(data_.Path()), std::vector<std::string>{"mod.mcaddon"});
  }

  // Writes of whole patterns, one after another, killed at a random moment: the file is
  // always one of the patterns in full.
  std::vector<Bytes> versions;
  for (std::uint8_t v = 0; v < 8; ++v) versions.push_back(Pattern(4u << 20, v));
  for (int round = 0; round < 4; ++round) {
    File::WriteAllBytes(target, versions[0]);
    const pid_t child = ::fork();
    if (child == 0) {
      for (int i = 1;; i = i % 7 + 1) File::WriteAllBytes(target, versions[static_cast<std::size_t>(i)]);
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(1000, 60000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const Bytes found = ReadBytes(target);
    EXPECT_NE(std::find(versions.begin(), versions.end(), found), versions.end()) << "a torn file";
    File::RemoveStaleTemporaries(data_.Path());
    EXPECT_EQ(Entries(data_.Path()), std::vector<std::string>{"mod.mcaddon"});
  }
}

// Only names of our own making are removed: nothing else in the folder, no folder, and
// no link (nor what it points to).
TEST_F(WriteFaultsTest, RemoveStaleTemporaries_RemovesOnlyOurOwnTemporaries) {
  const fs::path folder = data_.Path();
  const std::vector<std::string> ours = {".mod.mcaddon.tmp-Ab12Cd", ".a.tmp-zzzzzz"};
  const std::vector<std::string> others = {"mod.mcaddon.tmp-Ab12Cd", ".mod.tmp-Ab12C", ".mod.tmp-Ab12C!",
                                           ".tmp-Ab12Cd", ".mod.tmp-Ab12Cde", "mod.mcaddon"};
  for (const auto& name : ours) data_.Write(name, "x");
  for (const auto& name : others) data_.Write(name, "x");
  fs::create_directories(folder / ".dir.tmp-Ab12Cd");
  const auto outside = pictures_.Write("precious.png", "keep");
  fs::create_symlink(outside, folder / ".link.tmp-Ab12Cd");
  data_.Write("sub/.deep.tmp-Ab12Cd", "x");

  EXPECT_EQ(File::RemoveStaleTemporaries(folder), ours.size());
  for (const auto& name : ours) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::is_directory(folder / ".dir.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::is_symlink(folder / ".link.tmp-Ab12Cd"));
  EXPECT_EQ(ReadBytes(outside), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_TRUE(fs::exists(folder / "sub/.deep.tmp-Ab12Cd")) << "not recursive unless asked";
  EXPECT_EQ(File::RemoveStaleTemporaries(folder, true), 1u);
  EXPECT_FALSE(fs::exists(folder / "sub/.deep.tmp-Ab12Cd"));
  EXPECT_TRUE(platform::log::Contains("Removed the stale temporary file " + (folder / ".a.tmp-zzzzzz").string()));
  EXPECT_EQ(File::RemoveStaleTemporaries(folder / "missing"), 0u);
}

}  // namespace
