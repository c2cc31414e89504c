/*
 * Fills a table of libzip function pointers from the shared library and keeps it for the life of
 * the process.
 */
#include "platform/services/ZipLibrary.h"

#include "platform/base/DynamicLibrary.h"

namespace platform {
namespace {

ZipLibrary Open() {
  ZipLibrary zip;
  DynamicLibrary library("libzip.so.4");
  library.Bind("zip_open", zip.open);
  library.Bind("zip_discard", zip.discard);
  library.Bind("zip_get_num_entries", zip.get_num_entries);
  library.Bind("zip_stat_init", zip.stat_init);
  library.Bind("zip_stat_index", zip.stat_index);
  library.Bind("zip_strerror", zip.strerror);
  library.Bind("zip_fopen_index", zip.fopen_index);
  library.Bind("zip_fread", zip.fread);
  library.Bind("zip_fclose", zip.fclose);
  library.Bind("zip_file_strerror", zip.file_strerror);
  library.Bind("zip_error_init_with_code", zip.error_init_with_code);
  library.Bind("zip_error_strerror", zip.error_strerror);
  library.Bind("zip_error_fini", zip.error_fini);
  // Asked after the last Bind; the error text is taken only on failure and otherwise stays empty.
  zip.loaded = library.Loaded();
  if (!zip.loaded) zip.error = library.Error();
  return zip;
}

}  // namespace

// The static is initialised once, even with several threads calling at the same time. A failed
// load is kept too, so it is not retried.
const ZipLibrary& ZipLibrary::Load() {
  static const ZipLibrary zip = Open();
  return zip;
}

}  // namespace platform
