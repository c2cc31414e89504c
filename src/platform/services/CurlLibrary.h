#pragma once
// CurlLibrary: libcurl, opened on the first remote request rather than at start. It brings
// the TLS, LDAP, Kerberos and SSH libraries with it, a quarter of the process's libraries,
// which a run that reads only local files never needs. Only the calls WebRequest makes.
#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
  // Opens the library and runs its global initialisation, once. Call it on the main thread
  // (the TLS library's state then belongs to a thread that it cleans up after at exit)
  // before a transfer starts; later calls, from any thread, return the same answer.
  static const CurlLibrary& Load();

  bool loaded = false;
  std::string error;  // why it could not be opened, when it was not

  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
};

}  // namespace platform
