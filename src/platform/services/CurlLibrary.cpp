/*
 * Opens libcurl at run time, binds the functions a transfer needs and starts the library, keeping
 * the outcome for the whole process.
 */
#include "platform/services/CurlLibrary.h"

#include "platform/base/DynamicLibrary.h"

namespace platform {
namespace {

CurlLibrary Open() {
  CurlLibrary curl;
  DynamicLibrary library("libcurl.so.4");
  CURLcode (*global_init)(long) = nullptr;
  library.Bind("curl_global_init", global_init);
  library.Bind("curl_easy_init", curl.easy_init);
  library.Bind("curl_easy_setopt", curl.easy_setopt);
  library.Bind("curl_easy_perform", curl.easy_perform);
  library.Bind("curl_easy_getinfo", curl.easy_getinfo);
  library.Bind("curl_easy_cleanup", curl.easy_cleanup);
  library.Bind("curl_easy_strerror", curl.easy_strerror);
  // Checked before the first call through a bound pointer.
  if (!library.Loaded()) {
    curl.error = library.Error();
    return curl;
  }
  if (CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    curl.error = std::string("libcurl could not start: ") + curl.easy_strerror(code);
    return curl;
  }
  curl.loaded = true;
  return curl;
}

}  // namespace

const CurlLibrary& CurlLibrary::Load() {
  // Initialised once even when threads race here; a failed opening is kept too, not retried.
  static const CurlLibrary curl = Open();
  return curl;
}

}  // namespace platform
