#include "platform/services/File.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/async/Background.h"
#include "platform/base/Log.h"
#include "platform/base/OpenBeneath.h"

namespace fs = std::filesystem;

// Set for every build in CMakeLists.txt; without them a 32-bit build cannot stat a file of
// 2 GiB or more, and its replacement would fail.
static_assert(sizeof(off_t) == 8 && sizeof(time_t) == 8, "build with _FILE_OFFSET_BITS=64 and _TIME_BITS=64");

namespace platform {
namespace {

[[noreturn]] void Fail(int error, const fs::path& path, const char* step) {
  throw std::system_error(error, std::generic_category(), "cannot write " + path.string() + " (" + step + ")");
}

mode_t ProcessUmask() {
  // Reading the mask through umask() would change it for every thread for a moment.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  return 022;
}

// The replaced file keeps its permissions; a new one gets what a plain create would give.
// A file that is there but cannot be looked at fails the write rather than losing them.
// A link in the target's place is not followed: the rename replaces the link itself.
mode_t TargetMode(int folder, const std::string& leaf, const fs::path& path) {
  struct stat info {};
  if (::fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
    return S_ISREG(info.st_mode) ? info.st_mode & 07777 : 0666 & ~ProcessUmask();
  if (errno != ENOENT) Fail(errno, path, "reading the permissions of the file it replaces");
  return 0666 & ~ProcessUmask();
}

// Six characters a temporary's name ends in, as mkstemp would pick them.
std::string RandomSuffix() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::string suffix(6, 'x');
  for (char& c : suffix) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
  return suffix;
}

// The temporaries being written, so that an ending process can remove them. Once ended,
// no new one is made: the lock is held from the sweep to the exit.
struct LiveTemporaries {
  std::mutex mutex;
  std::vector<std::pair<int, std::string>> files;  // folder descriptor, name
  bool ended = false;
};

LiveTemporaries& Live() {
  static LiveTemporaries* live = new LiveTemporaries;  // outlives every writer, also at exit
  return *live;
}

// A new file ".NAME.tmp-XXXXXX" in the open folder, removed again unless kept.
class Temporary {
 public:
  Temporary(int folder, const std::string& leaf, const fs::path& target) : folder_(folder) {
    const std::string stem = "." + leaf.substr(0, 200) + ".tmp-";
    std::lock_guard lock(Live().mutex);
    if (Live().ended) Fail(ECANCELED, target, "the program is ending");
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      name_ = stem + RandomSuffix();
      fd_ = ::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) Fail(errno, target, "creating a temporary file");
    Live().files.emplace_back(folder_, name_);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    std::lock_guard lock(Live().mutex);
    if (!kept_) ::unlinkat(folder_, name_.c_str(), 0);
    auto& files = Live().files;
    std::erase_if(files, [&](const auto& file) { return file.first == folder_ && file.second == name_; });
  }
  int Fd() const noexcept { return fd_; }
  const std::string& Name() const noexcept { return name_; }
  // Closes the file, reporting the error that a close may bring (a delayed write failure).
  int Close() noexcept {
    int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }
  void Keep() noexcept { kept_ = true; }

 private:
  int folder_;
  std::string name_;
  int fd_ = -1;
  bool kept_ = false;
};

// The bytes go out in pieces, and the disk is set to work on each piece as soon as it is
// written, so the final fsync waits for the tail rather than for the whole file.
constexpr std::size_t kPieceBytes = 8u << 20;

void StartWriteBack(int fd, std::size_t offset, std::size_t length) {
  ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

void WriteMemory(int fd, const std::uint8_t* bytes, std::size_t size, std::size_t done, const fs::path& path) {
  while (done < size) {
    const std::size_t piece = std::min(kPieceBytes, size - done);
    std::size_t left = piece;
    while (left > 0) {
      ssize_t written = ::write(fd, bytes + (done + piece - left), left);
      if (written < 0) {
        if (errno == EINTR) continue;
        Fail(errno, path, "writing");
      }
      left -= static_cast<std::size_t>(written);
    }
    StartWriteBack(fd, done, piece);
    done += piece;
  }
}

// Copies a mapped buffer from its file's descriptor, in the kernel, without touching the
// mapping: a source truncated meanwhile makes a short copy (an error), never a SIGBUS.
// Returns how much was copied before the kernel declined a file-to-file copy.
std::size_t CopyFromSource(int fd, int source, std::size_t size, const fs::path& path) {
  std::size_t done = 0;
  bool ranged = true;  // copy_file_range first; sendfile where the filesystems refuse it
  while (done < size) {
    const std::size_t piece = std::min(kPieceBytes, size - done);
    auto offset = static_cast<off_t>(done);
    ssize_t copied = ranged ? ::copy_file_range(source, &offset, fd, nullptr, piece, 0)
                            : ::sendfile(fd, source, &offset, piece);
    if (copied < 0) {
      if (errno == EINTR) continue;
      const bool declined = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
      if (declined && ranged) {
        ranged = false;
        continue;
      }
      if (declined) return done;
      Fail(errno, path, "copying");
    }
    if (copied == 0)
      throw std::system_error(EIO, std::generic_category(),
                              "cannot write " + path.string() + " (its source file became shorter while it was copied)");
    done += static_cast<std::size_t>(copied);
    StartWriteBack(fd, done - static_cast<std::size_t>(copied), static_cast<std::size_t>(copied));
  }
  return done;
}

void CopyInto(int fd, const ByteBuffer& bytes, const fs::path& path) {
  std::size_t done = 0;
  if (bytes.SourceFd() >= 0) done = CopyFromSource(fd, bytes.SourceFd(), bytes.size(), path);
  if (done < bytes.size() && bytes.IsMapped()) {
    // Reading the mapping itself: make sure the file still covers it.
    struct stat info {};
    if (::fstat(bytes.SourceFd(), &info) != 0 || static_cast<std::size_t>(info.st_size) < bytes.size())
      throw std::system_error(EIO, std::generic_category(),
                              "cannot write " + path.string() + " (its source file became shorter while it was copied)");
  }
  WriteMemory(fd, bytes.data(), bytes.size(), done, path);
}

}  // namespace

namespace {

bool IsFileName(const fs::path& name) { return !name.empty() && name != "." && name != ".."; }

// The write itself, into the open `folder`; `path` names the target in messages.
void WriteIn(int folder, const std::string& leaf, const fs::path& path, const ByteBuffer& bytes) {
  const mode_t mode = TargetMode(folder, leaf, path);
  Temporary temporary(folder, leaf, path);
  CopyInto(temporary.Fd(), bytes, path);
  if (::fchmod(temporary.Fd(), mode) != 0) Fail(errno, path, "setting permissions");
  if (::fsync(temporary.Fd()) != 0) Fail(errno, path, "flushing");
  if (int error = temporary.Close(); error != 0) Fail(error, path, "closing");
  if (::renameat(folder, temporary.Name().c_str(), folder, leaf.c_str()) != 0) Fail(errno, path, "replacing");
  temporary.Keep();
  ::fsync(folder);  // best effort: the rename itself has already happened
}

FileDescriptor OpenTargetFolder(const fs::path& root, const fs::path& normal, const fs::path& path) {
  if (!IsFileName(normal.filename())) Fail(EISDIR, path, "not a file name");
  try {
    return OpenFolderBeneath(root, normal.parent_path(), false);
  } catch (const std::system_error& error) {
    throw std::system_error(error.code(), "cannot write " + path.string() + " (opening its folder)");
  }
}

}  // namespace

struct FileReplacement::State {
  fs::path path;
  FileDescriptor folder;
  std::string leaf;
  mode_t mode = 0;
  std::optional<Temporary> temporary;
  std::uint64_t size = 0;
  std::uint64_t flushedTo = 0;
  bool committed = false;
};

FileReplacement::FileReplacement(const fs::path& root, const fs::path& relative) : state_(std::make_unique<State>()) {
  const fs::path normal = relative.lexically_normal();
  state_->path = root / relative;
  state_->folder = OpenTargetFolder(root, normal, state_->path);
  state_->leaf = normal.filename().string();
  state_->mode = TargetMode(state_->folder.Get(), state_->leaf, state_->path);
  state_->temporary.emplace(state_->folder.Get(), state_->leaf, state_->path);
}

// The temporary goes before its folder's descriptor closes.
FileReplacement::~FileReplacement() { state_->temporary.reset(); }

void FileReplacement::Append(std::span<const std::uint8_t> bytes) {
  State& state = *state_;
  if (state.committed || !state.temporary) throw std::logic_error("FileReplacement: append after the commit");
  WriteMemory(state.temporary->Fd(), bytes.data(), bytes.size(), 0, state.path);
  state.size += bytes.size();
  // The disk is set to work every few megabytes, so the commit's fsync waits for the tail only.
  if (state.size - state.flushedTo >= kPieceBytes) {
    StartWriteBack(state.temporary->Fd(), static_cast<std::size_t>(state.flushedTo),
                   static_cast<std::size_t>(state.size - state.flushedTo));
    state.flushedTo = state.size;
  }
}

void FileReplacement::Restart() {
  State& state = *state_;
  if (state.committed || !state.temporary) throw std::logic_error("FileReplacement: restart after the commit");
  if (::ftruncate(state.temporary->Fd(), 0) != 0 || ::lseek(state.temporary->Fd(), 0, SEEK_SET) != 0)
    Fail(errno, state.path, "emptying the temporary file");
  state.size = state.flushedTo = 0;
}

std::uint64_t FileReplacement::Size() const noexcept { return state_->size; }

const fs::path& FileReplacement::Target() const noexcept { return state_->path; }

void FileReplacement::Commit() {
  State& state = *state_;
  if (state.committed || !state.temporary) throw std::logic_error("FileReplacement: committed twice");
  Temporary& temporary = *state.temporary;
  if (::fchmod(temporary.Fd(), state.mode) != 0) Fail(errno, state.path, "setting permissions");
  if (::fsync(temporary.Fd()) != 0) Fail(errno, state.path, "flushing");
  if (int error = temporary.Close(); error != 0) Fail(error, state.path, "closing");
  if (::renameat(state.folder.Get(), temporary.Name().c_str(), state.folder.Get(), state.leaf.c_str()) != 0)
    Fail(errno, state.path, "replacing");
  temporary.Keep();
  state.committed = true;
  state.temporary.reset();
  ::fsync(state.folder.Get());  // best effort: the rename itself has already happened
}

void File::WriteAllBytes(const fs::path& path, const ByteBuffer& bytes) {
  if (!IsFileName(path.filename())) Fail(EISDIR, path, "not a file name");
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen()) Fail(errno, path, "opening its folder");
  WriteIn(fd.Get(), path.filename().string(), path, bytes);
}

void File::WriteAllBytesBeneath(const fs::path& root, const fs::path& relative, const ByteBuffer& bytes) {
  const fs::path path = root / relative;
  const fs::path normal = relative.lexically_normal();
  FileDescriptor folder = OpenTargetFolder(root, normal, path);
  WriteIn(folder.Get(), normal.filename().string(), path, bytes);
}

namespace {

// The name Temporary gives: "." + target name + ".tmp-" + six random letters or digits.
bool IsOurTemporaryName(const std::string& name) {
  constexpr std::string_view kMarker = ".tmp-";
  constexpr std::size_t kRandom = 6;
  if (name.size() < 1 + 1 + kMarker.size() + kRandom || name.front() != '.') return false;
  const std::size_t marker = name.size() - kRandom - kMarker.size();
  if (name.compare(marker, kMarker.size(), kMarker) != 0) return false;
  for (std::size_t i = name.size() - kRandom; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

}  // namespace

void File::EndAllWrites() noexcept {
  // Never released: the caller ends the process, and a write that wants a temporary meanwhile waits.
  Live().mutex.lock();
  Live().ended = true;
  for (const auto& [folder, name] : Live().files) ::unlinkat(folder, name.c_str(), 0);
  Live().files.clear();
}

std::size_t File::RemoveStaleTemporaries(const fs::path& folder, bool recursive) {
  std::size_t removed = 0;
  auto consider = [&](const fs::directory_entry& entry) {
    std::error_code error;
    if (!IsOurTemporaryName(entry.path().filename().string()) || !entry.is_regular_file(error) || entry.is_symlink(error))
      return;
    if (fs::remove(entry.path(), error)) {
      ++removed;
      log::Info("Removed the stale temporary file " + entry.path().string());
    } else if (error) {
      log::Warning("Cannot remove the stale temporary file " + entry.path().string() + ": " + error.message());
    }
  };
  std::error_code error;
  if (recursive) {
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
      consider(*it);
  } else {
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) consider(*it);
  }
  return removed;
}

Task<> File::WriteAllBytesBeneathAsync(fs::path root, fs::path relative, ByteBuffer bytes) {
  auto shared = std::make_shared<ByteBuffer>(std::move(bytes));
  return RunInBackground([root = std::move(root), relative = std::move(relative), shared = std::move(shared)] {
    WriteAllBytesBeneath(root, relative, *shared);
    shared->Reset();
  });
}

Task<> File::WriteAllBytesAsync(fs::path path, ByteBuffer bytes) {
  // The buffer travels behind a pointer, as the job that carries it must be copyable, and is
  // released on the worker as soon as it is written.
  auto shared = std::make_shared<ByteBuffer>(std::move(bytes));
  return RunInBackground([path = std::move(path), shared = std::move(shared)] {
    WriteAllBytes(path, *shared);
    shared->Reset();
  });
}

}  // namespace platform
