#include "platform/base/OpenBeneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

std::atomic<bool> walkOnly{false};

// errno values in the words of a name beneath a root; they compare equal to the plain errno.
class BeneathCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "beneath"; }
  std::string message(int error) const override {
    switch (error) {
      case EXDEV:
        return "it leads out of its folder";
      case ELOOP:
        return "it is reached through a link, which is not followed here";
      case EISDIR:
        return "it is a folder, not a file";
      case EINVAL:
        return "it is not a regular file (a device or pipe cannot be read whole)";
      default:
        return std::strerror(error);
    }
  }
  std::error_condition default_error_condition(int error) const noexcept override {
    return std::generic_category().default_error_condition(error);
  }
};

const std::error_category& Beneath() {
  static const BeneathCategory category;
  return category;
}

[[noreturn]] void Fail(int error, const fs::path& root, const fs::path& relative) {
  // An absolute name would replace the root in a join; both are named then.
  if (relative.has_root_path())
    throw std::system_error(error, Beneath(), relative.string() + " (asked for beneath " + root.string() + ")");
  throw std::system_error(error, Beneath(), (relative.empty() ? root : root / relative).string());
}

// `relative` without "." parts and with inner ".." folded, or EXDEV when it is absolute or
// climbs above the root.
fs::path Normal(const fs::path& root, const fs::path& relative) {
  const std::string& text = relative.native();
  if (text.find('\0') != std::string::npos) Fail(EINVAL, root, "(a name holding a NUL character)");
  if (relative.has_root_path()) Fail(EXDEV, root, relative);
  fs::path normal = relative.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..") Fail(EXDEV, root, relative);
  if (normal == ".") normal.clear();
  return normal;
}

int OpenRoot(const fs::path& root) {
  const fs::path& folder = root.empty() ? fs::path(".") : root;
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// One openat2 beneath `rootFd`; -1 with errno set, ENOSYS where the kernel lacks it.
int OpenAt2(int rootFd, const fs::path& relative, int flags, mode_t mode) {
#ifdef SYS_openat2
  if (walkOnly.load(std::memory_order_relaxed)) {
    errno = ENOSYS;
    return -1;
  }
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (;;) {
    const long fd = ::syscall(SYS_openat2, rootFd, relative.empty() ? "." : relative.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    // EAGAIN: a rename raced the lookup; the kernel asks to try again.
    if (errno != EINTR && errno != EAGAIN) return -1;
  }
#else
  (void)rootFd, (void)relative, (void)flags, (void)mode;
  errno = ENOSYS;
  return -1;
#endif
}

bool KernelLacksOpenat2(int error) { return error == ENOSYS || error == EPERM || error == E2BIG; }

// The walk for older kernels: each folder opened on its own without following a link.
int Walk(int rootFd, const fs::path& relative, int flags, mode_t mode, bool createFolders, bool lastIsFolder) {
  std::vector<fs::path> parts(relative.begin(), relative.end());
  FileDescriptor current(::dup(rootFd));
  if (!current.IsOpen()) return -1;
  if (parts.empty()) return current.Release();
  for (std::size_t i = 0; i + 1 < parts.size() || (lastIsFolder && i < parts.size()); ++i) {
    const char* name = parts[i].c_str();
    int next = ::openat(current.Get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && createFolders) {
      if (::mkdirat(current.Get(), name, 0777) != 0 && errno != EEXIST) return -1;
      next = ::openat(current.Get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) {
      // A link where a folder was expected: O_DIRECTORY may answer ENOTDIR before ELOOP.
      struct stat info {};
      if (errno == ENOTDIR && ::fstatat(current.Get(), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        errno = ELOOP;
      return -1;
    }
    current = FileDescriptor(next);
  }
  if (lastIsFolder) return current.Release();
  return ::openat(current.Get(), parts.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

}  // namespace

FileDescriptor OpenBeneath(const fs::path& root, const fs::path& relative, int flags, mode_t mode) {
  const fs::path normal = Normal(root, relative);
  FileDescriptor rootFd(OpenRoot(root));
  if (!rootFd.IsOpen()) Fail(errno, root, "");
  int fd = OpenAt2(rootFd.Get(), normal, flags, mode);
  if (fd < 0 && KernelLacksOpenat2(errno)) fd = Walk(rootFd.Get(), normal, flags, mode, false, false);
  if (fd < 0) Fail(errno, root, normal);
  return FileDescriptor(fd);
}

FileDescriptor OpenFolderBeneath(const fs::path& root, const fs::path& relative, bool create) {
  const fs::path normal = Normal(root, relative);
  FileDescriptor rootFd(OpenRoot(root));
  if (!rootFd.IsOpen()) Fail(errno, root, "");
  constexpr int kFolder = O_RDONLY | O_DIRECTORY;
  int fd = -1;
  if (!create) {
    fd = OpenAt2(rootFd.Get(), normal, kFolder, 0);
    if (fd >= 0 || !KernelLacksOpenat2(errno)) {
      if (fd < 0) Fail(errno, root, normal);
      return FileDescriptor(fd);
    }
  }
  // Creating goes folder by folder in either case, so no link is followed on the way.
  fd = Walk(rootFd.Get(), normal, kFolder, 0, create, true);
  if (fd < 0) Fail(errno, root, normal);
  return FileDescriptor(fd);
}

namespace {

OpenedFile CheckRegular(FileDescriptor fd, const fs::path& root, const fs::path& relative) {
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) Fail(errno, root, relative);
  if (S_ISDIR(info.st_mode)) Fail(EISDIR, root, relative);
  if (!S_ISREG(info.st_mode)) Fail(EINVAL, root, relative);
  return {std::move(fd), static_cast<std::uint64_t>(info.st_size)};
}

// O_NONBLOCK: opening a FIFO with no writer must not wait for one. O_NOCTTY: a terminal
// named here never becomes the process's own.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

OpenedFile OpenRegularBeneath(const fs::path& root, const fs::path& relative) {
  return CheckRegular(OpenBeneath(root, relative, kReadFlags), root, relative);
}

OpenedFile OpenRegular(const fs::path& file) {
  FileDescriptor fd(::open(file.c_str(), kReadFlags));
  if (!fd.IsOpen()) Fail(errno, file, "");
  return CheckRegular(std::move(fd), file, "");
}

void detail::UseWalkOnlyForTests(bool only) noexcept { walkOnly.store(only, std::memory_order_relaxed); }

}  // namespace platform
