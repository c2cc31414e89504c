#pragma once
// File: whole-file writes that replace their target atomically. The bytes go to a
// temporary file in the target's folder, which is written, flushed to disk and renamed
// over the target; on any failure the temporary is removed and an earlier file stays as
// it was. No folder is created on the way.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/async/Task.h"
#include "platform/base/ByteBuffer.h"

namespace platform {

class File {
 public:
  // Writes `bytes` to `path` on a worker and completes on the main thread; the buffer (and
  // a mapping behind it) is released on the worker's side once written. Fails with
  // std::system_error, naming the file, when the folder is missing or a step fails.
  static Task<> WriteAllBytesAsync(std::filesystem::path path, ByteBuffer bytes);
  // The same write on the calling thread. A mapped buffer is copied from its file in the
  // kernel; a source that became shorter than the buffer fails the write (EIO).
  static void WriteAllBytes(const std::filesystem::path& path, const ByteBuffer& bytes);

  // WriteAllBytes of `relative` beneath the folder `root`: the target's folder is opened
  // beneath the root (see OpenBeneath), so neither a name nor a link on the way can place
  // the file outside it; a link in the target's own place is replaced, not followed. Fails
  // as WriteAllBytes does (EXDEV or ELOOP for a name or link that leaves the root).
  static Task<> WriteAllBytesBeneathAsync(std::filesystem::path root, std::filesystem::path relative,
                                          ByteBuffer bytes);
  static void WriteAllBytesBeneath(const std::filesystem::path& root, const std::filesystem::path& relative,
                                   const ByteBuffer& bytes);

  // For a process that is about to end at once (_exit on SIGTERM): removes the temporaries
  // of the writes under way and lets no write start another. Writes that go on fail or
  // wait; never returns to writing. Safe on any thread, but not in a signal handler.
  static void EndAllWrites() noexcept;

  // Removes the temporaries that a write killed part-way left behind (".NAME.tmp-XXXXXX",
  // regular files only, symbolic links never followed) in `folder`, and in its sub-folders
  // when `recursive`. Call at start-up, before any write of this run begins. Returns how
  // many were removed; each is logged, and a folder that cannot be read is skipped.
  static std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder, bool recursive = false);
};

// A replacement of `relative` beneath `root` written in pieces, for a file too large to
// hold in memory: its temporary sits in the target's folder (opened beneath the root, as
// WriteAllBytesBeneath does), Commit flushes it and renames it over the target, and a
// replacement destroyed without a commit removes its temporary, leaving an earlier file as
// it was. One thread at a time; failures throw std::system_error naming the target.
class FileReplacement {
 public:
  FileReplacement(const std::filesystem::path& root, const std::filesystem::path& relative);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Append(std::span<const std::uint8_t> bytes);
  // Empties the temporary, to write it again from the start.
  void Restart();
  std::uint64_t Size() const noexcept;
  // Flushes, renames over the target and keeps the file. Once only.
  void Commit();
  // The target, for messages.
  const std::filesystem::path& Target() const noexcept;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
