#include "platform/services/CurlEasy.h"

namespace platform {

const std::string& CurlEasy::Start() {
  static const std::string error = [] {
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    return code == CURLE_OK ? std::string() : std::string("libcurl could not start: ") + curl_easy_strerror(code);
  }();
  return error;
}

CurlEasy::CurlEasy() {
  if (const std::string& error = Start(); !error.empty()) throw CurlError(error);
  curl_ = curl_easy_init();
  if (!curl_) throw CurlError(curl_easy_strerror(CURLE_FAILED_INIT));
}

CurlEasy::~CurlEasy() { curl_easy_cleanup(curl_); }

void CurlEasy::Check(CURLoption option, CURLcode code) {
  if (code == CURLE_OK) return;
  const curl_easyoption* known = curl_easy_option_by_id(option);
  const std::string name = known ? std::string("CURLOPT_") + known->name : "option " + std::to_string(option);
  throw CurlError("libcurl refused " + name + ": " + curl_easy_strerror(code));
}

}  // namespace platform
