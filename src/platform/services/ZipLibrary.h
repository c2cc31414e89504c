#pragma once
// ZipLibrary: libzip, opened the first time an archive is looked into (only the catalogue's
// check does) rather than at start: it brings libcrypto and libbz2 with it, whose symbol
// bindings alone were a quarter of the dynamic loader's work before the first frame. Only the
// calls ZipArchive makes.
#include <zip.h>

#include <string>

namespace platform {

struct ZipLibrary {
  // Opens the library once; later calls, from any thread, return the same answer.
  static const ZipLibrary& Load();

  bool loaded = false;
  std::string error;  // why it could not be opened, when it was not

  zip_t* (*open)(const char*, int, int*) = nullptr;
  void (*discard)(zip_t*) = nullptr;
  zip_int64_t (*get_num_entries)(zip_t*, zip_flags_t) = nullptr;
  void (*stat_init)(zip_stat_t*) = nullptr;
  int (*stat_index)(zip_t*, zip_uint64_t, zip_flags_t, zip_stat_t*) = nullptr;
  const char* (*strerror)(zip_t*) = nullptr;
  zip_file_t* (*fopen_index)(zip_t*, zip_uint64_t, zip_flags_t) = nullptr;
  zip_int64_t (*fread)(zip_file_t*, void*, zip_uint64_t) = nullptr;
  int (*fclose)(zip_file_t*) = nullptr;
  const char* (*file_strerror)(zip_file_t*) = nullptr;
  void (*error_init_with_code)(zip_error_t*, int) = nullptr;
  const char* (*error_strerror)(zip_error_t*) = nullptr;
  void (*error_fini)(zip_error_t*) = nullptr;
};

}  // namespace platform
