#include "platform/services/CurlLibrary.h"

#include <dlfcn.h>

namespace platform {
namespace {

template <class F>
bool Bind(void* library, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(::dlsym(library, name));
  if (!function && error.empty()) error = std::string("libcurl has no ") + name;
  return function != nullptr;
}

CurlLibrary Open() {
  CurlLibrary curl;
  // Never closed: the library's exit handlers and its TLS state stay valid to the end.
  void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    curl.error = std::string("libcurl could not be opened: ") + (why ? why : "unknown error");
    return curl;
  }
  CURLcode (*global_init)(long) = nullptr;
  bool bound = Bind(library, "curl_global_init", global_init, curl.error);
  bound = Bind(library, "curl_easy_init", curl.easy_init, curl.error) && bound;
  bound = Bind(library, "curl_easy_setopt", curl.easy_setopt, curl.error) && bound;
  bound = Bind(library, "curl_easy_perform", curl.easy_perform, curl.error) && bound;
  bound = Bind(library, "curl_easy_getinfo", curl.easy_getinfo, curl.error) && bound;
  bound = Bind(library, "curl_easy_cleanup", curl.easy_cleanup, curl.error) && bound;
  bound = Bind(library, "curl_easy_strerror", curl.easy_strerror, curl.error) && bound;
  if (!bound) return curl;
  if (CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    curl.error = std::string("libcurl could not start: ") + curl.easy_strerror(code);
    return curl;
  }
  curl.loaded = true;
  return curl;
}

}  // namespace

const CurlLibrary& CurlLibrary::Load() {
  static const CurlLibrary curl = Open();
  return curl;
}

}  // namespace platform
