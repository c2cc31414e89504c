/*
 * Opens a shared library and looks up its symbols, keeping the first failure as text.
 */
#include "platform/base/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

DynamicLibrary::DynamicLibrary(const char* soname) : soname_(soname) {
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = ::dlerror();
    error_ = soname_ + " could not be opened: " + (why ? why : "unknown error");
  }
}

void* DynamicLibrary::Find(const char* name) {
  if (!handle_) return nullptr;
  void* found = ::dlsym(handle_, name);
  // Only the first missing name is recorded; a non-empty error_ also makes Loaded false.
  if (!found && error_.empty()) error_ = soname_ + " has no " + name;
  return found;
}

}  // namespace platform
