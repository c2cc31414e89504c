#include "platform/services/ZipLibrary.h"

#include "platform/base/DynamicLibrary.h"

namespace platform {
namespace {

ZipLibrary Open() {
  ZipLibrary zip;
  DynamicLibrary library("libzip.so.4");
  bool bound = library.Bind("zip_open", zip.open);
  bound = library.Bind("zip_discard", zip.discard) && bound;
  bound = library.Bind("zip_get_num_entries", zip.get_num_entries) && bound;
  bound = library.Bind("zip_stat_init", zip.stat_init) && bound;
  bound = library.Bind("zip_stat_index", zip.stat_index) && bound;
  bound = library.Bind("zip_strerror", zip.strerror) && bound;
  bound = library.Bind("zip_fopen_index", zip.fopen_index) && bound;
  bound = library.Bind("zip_fread", zip.fread) && bound;
  bound = library.Bind("zip_fclose", zip.fclose) && bound;
  bound = library.Bind("zip_file_strerror", zip.file_strerror) && bound;
  bound = library.Bind("zip_error_init_with_code", zip.error_init_with_code) && bound;
  bound = library.Bind("zip_error_strerror", zip.error_strerror) && bound;
  bound = library.Bind("zip_error_fini", zip.error_fini) && bound;
  zip.loaded = bound && library.Loaded();
  if (!zip.loaded) zip.error = library.Error();
  return zip;
}

}  // namespace

const ZipLibrary& ZipLibrary::Load() {
  static const ZipLibrary zip = Open();
  return zip;
}

}  // namespace platform
