/*
 * Checks that reading, writing and creating folders by a relative name cannot leave a root folder,
 * whether by "..", an absolute name or a symbolic link. The fixture lays out a root with one file
 * inside and a secret file in a sibling folder, and the tests then try to reach the sibling. The
 * suite runs twice, with the parameter choosing between kernel resolution and the walk. Both must
 * refuse the same escapes, but they differ in the error code and in how they treat links that stay
 * inside.
 */
#include "platform/base/OpenBeneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <system_error>

#include "platform/base/ByteBuffer.h"
#include "platform/services/File.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::ByteBuffer;
using ::testing::HasSubstr;

// Each case runs through the kernel's resolution and through the walk older kernels take.
class OpenBeneathTest : public testsupport::EngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The parameter is true for the walk and false for the kernel. Skipping here keeps the body from
  // running, since the kernel cases expect results that only openat2 gives.
  void SetUp() override {
    if (!GetParam() && !KernelOpensBeneath()) GTEST_SKIP() << "openat2 is missing here (an older kernel or an emulator): only the walk runs";
  }

  // Whether this kernel resolves names beneath a folder itself.
  static bool KernelOpensBeneath() {
#ifdef SYS_openat2
    // The braces matter: openat2 rejects a call whose mode is not zero when no file is being
    // created.
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH;
    // Opening the current folder beneath itself breaks no rule, so a failure is taken to mean that
    // the call is unavailable. The descriptor is only a probe and is closed at once.
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
    if (fd >= 0) ::close(static_cast<int>(fd));
    return fd >= 0;
#else
    return false;
#endif
  }

  // The way of opening is chosen before any test body runs. The secret's folder sits beside root,
  // so "../outside/secret.txt" would really reach it if nothing refused the name.
  OpenBeneathTest() {
    platform::detail::UseWalkOnlyForTests(GetParam());
    root_ = Assets().Path() / "root";
    outside_ = Assets().Write("outside/secret.txt", "secret");
    fs::create_directories(root_ / "sub");
    std::ofstream(root_ / "sub" / "inside.txt") << "inside";
  }
  // The choice is not held by the fixture, so it has to be put back or it would carry over into
  // later tests.
  ~OpenBeneathTest() override { platform::detail::UseWalkOnlyForTests(false); }

  fs::path root_;
  fs::path outside_;
};

TEST_P(OpenBeneathTest, Reads_StayBeneathTheRoot_AndTakeOnlyRegularFiles) {
  fs::create_symlink(outside_, root_ / "absolute-link");
  // Resolved from root/sub: the first ".." gives root, the second its parent, and from there
  // outside/secret.txt exists. The link would work if followed, so a refusal cannot be mistaken
  // for a missing file.
  fs::create_symlink("../../outside/secret.txt", root_ / "sub" / "relative-link");
  fs::create_symlink(outside_.parent_path(), root_ / "folder-link");
  fs::create_symlink("sub/inside.txt", root_ / "inner-link");
  fs::create_symlink("/dev/zero", root_ / "zero-link");
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", root_ / "fifo-link");
  // /proc/self/root is a link the kernel resolves itself, leading to the process's root directory
  // without walking a path text.
  fs::create_symlink("/proc/self/root/etc/passwd", root_ / "magic-link");

  const bool walk = GetParam();
  struct Case {
    std::string name;
    std::optional<std::errc> refused;  // none: reads "inside"
  };
  // Where the two ways differ, the walk reports ELOOP for the link it met, while the kernel
  // reports EXDEV for leaving the root. A link to the fifo stays inside, so the kernel follows it
  // and the file type is what gets refused.
  const Case cases[] = {
      {"sub/inside.txt", std::nullopt},
      {"sub/../sub/./inside.txt", std::nullopt},
      // Links that stay inside: the kernel follows them, the walk refuses every link.
      {"inner-link", walk ? std::optional(std::errc::too_many_symbolic_link_levels) : std::nullopt},
      {"absolute-link", walk ? std::errc::too_many_symbolic_link_levels : std::errc::cross_device_link},
      {"sub/relative-link", walk ? std::errc::too_many_symbolic_link_levels : std::errc::cross_device_link},
      {"folder-link/secret.txt", walk ? std::errc::too_many_symbolic_link_levels : std::errc::cross_device_link},
      {"zero-link", walk ? std::errc::too_many_symbolic_link_levels : std::errc::cross_device_link},
      {"magic-link", walk ? std::errc::too_many_symbolic_link_levels : std::errc::cross_device_link},
      {"fifo", std::errc::invalid_argument},  // opened without waiting for a writer, then refused
      {"fifo-link", walk ? std::errc::too_many_symbolic_link_levels : std::errc::invalid_argument},
      {"sub", std::errc::is_a_directory},
      {"../outside/secret.txt", std::errc::cross_device_link},
      {outside_.string(), std::errc::cross_device_link},
      {"missing.txt", std::errc::no_such_file_or_directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ByteBuffer bytes = ByteBuffer::ReadFileBeneath(root_, c.name);
      // Reached only when the read succeeded, so a case that expected a refusal fails here with
      // the number of bytes it got.
      EXPECT_FALSE(c.refused) << "read " << bytes.size() << " bytes";
      EXPECT_EQ(bytes, std::vector<std::uint8_t>({'i', 'n', 's', 'i', 'd', 'e'}));
    } catch (const std::system_error& error) {
      ASSERT_TRUE(c.refused) << error.what();
      // Comparing with std::errc goes through the portable error condition, so a code holding a
      // plain errno value matches too.
      EXPECT_EQ(error.code(), *c.refused) << error.what();
      EXPECT_THAT(error.what(), HasSubstr(root_.string())) << "the message names the file";
    }
  }
}

TEST_P(OpenBeneathTest, Writes_LandBeneathTheRoot_NeverThroughALink) {
  fs::create_symlink(outside_.parent_path(), root_ / "folder-link");
  fs::create_symlink(outside_, root_ / "file-link");
  const ByteBuffer bytes(std::vector<std::uint8_t>{'n', 'e', 'w'});

  platform::File::WriteAllBytesBeneath(root_, "sub/new.txt", bytes);
  EXPECT_EQ(ByteBuffer::ReadFile(root_ / "sub" / "new.txt"), bytes);

  // One name for each way out: through a linked folder, through "..", and by an absolute path.
  for (const char* name : {"folder-link/secret.txt", "../outside/secret.txt", "/tmp/x.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(platform::File::WriteAllBytesBeneath(root_, name, bytes), std::system_error);
  }
  // A link in the target's place is replaced by the file, and what it pointed at is untouched.
  platform::File::WriteAllBytesBeneath(root_, "file-link", bytes);
  // is_symlink looks at the name itself. Reading the content back would prove little, as "new"
  // would also be seen if the write had gone through the link.
  EXPECT_FALSE(fs::is_symlink(root_ / "file-link"));
  EXPECT_EQ(ByteBuffer::ReadFile(outside_), std::vector<std::uint8_t>({'s', 'e', 'c', 'r', 'e', 't'}));
  EXPECT_FALSE(fs::exists(outside_.parent_path() / "new.txt"));
}

TEST_P(OpenBeneathTest, Folders_AreCreatedBeneathTheRoot_NeverThroughALink) {
  fs::create_symlink(outside_.parent_path(), root_ / "folder-link");
  // With true, missing folders are created at each level: neither "made" nor "deeper" exists
  // before.
  platform::OpenFolderBeneath(root_, "made/deeper", true);
  EXPECT_TRUE(fs::is_directory(root_ / "made" / "deeper"));
  EXPECT_THROW(platform::OpenFolderBeneath(root_, "folder-link/made", true), std::system_error);
  EXPECT_FALSE(fs::exists(outside_.parent_path() / "made"));
}

// Bool() yields false and true, so each test appears once with the suffix Kernel and once with
// Walk.
INSTANTIATE_TEST_SUITE_P(KernelAndWalk, OpenBeneathTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Walk" : "Kernel"; });

}  // namespace
