#pragma once
// Bounded whole-file reads for input from outside (settings, string tables, scripts,
// scene files, pictures). Only a regular file is read, and only up to a size cap, so a
// device (/dev/zero), a FIFO or a runaway file gets a clear error instead of exhausting
// memory or hanging. Safe on any thread.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// Input that cannot be used; the message names the file (or source) and the problem.
class BoundedInputError : public std::runtime_error {
 public:
  BoundedInputError(std::string source, std::string problem)
      : std::runtime_error(source + ": " + problem), source_(std::move(source)), problem_(std::move(problem)) {}
  // The file or source named, and what is wrong with it, for callers that word it their way.
  const std::string& Source() const noexcept { return source_; }
  const std::string& Problem() const noexcept { return problem_; }

 private:
  std::string source_;
  std::string problem_;
};

// A sane cap for a settings, text or scene file.
inline constexpr std::size_t kMaxTextFileBytes = 16u << 20;

// The whole content of `file`. Throws BoundedInputError naming the file when it cannot
// be opened, is not a regular file (never blocks on a FIFO), or holds more than `maxBytes`.
std::string ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxTextFileBytes);
// The first `count` bytes of `file` (all of it when shorter), after the same checks as
// ReadBoundedFile, the size cap included: for a header, without reading the rest.
std::string ReadBoundedFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::size_t count);

}  // namespace platform
