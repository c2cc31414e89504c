#pragma once
// DynamicLibrary: a shared library opened when it is first needed instead of at start. Every
// library linked into the executable is mapped and has its symbols bound before the first
// frame, so the ones that only some runs use (libcurl, libzip, fontconfig, SDL2_image) come
// this way.
// The library is never closed: its exit handlers and any state it keeps stay valid to the end.
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  // Opens `soname` (e.g. "libzip.so.4"); `Error` says why when it could not be.
  explicit DynamicLibrary(const char* soname);

  bool Loaded() const noexcept { return handle_ != nullptr && error_.empty(); }
  const std::string& Error() const noexcept { return error_; }

  // Points `function` at the library's `name` (null when it has none). On the first missing
  // name the library counts as not loaded, and `Error` names it: bind every name, then ask
  // `Loaded` once.
  template <class F>
  void Bind(const char* name, F& function) {
    function = reinterpret_cast<F>(Find(name));
  }

 private:
  void* Find(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
