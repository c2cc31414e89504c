#include "platform/services/CurlEasy.h"

#include "BuildSettings.h"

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

namespace {
constexpr long kBufferBytes = 512L * 1024;
constexpr long kConnectTimeoutSeconds = 30;
// A transfer that moves nothing for this long is given up, so a worker is never held forever.
constexpr long kStallSeconds = 60;
}  // namespace

void CurlEasy::SetGetOptions(const char* url, char* errorText) {
  static const std::string agent = std::string("modshelf/") + buildsettings::kVersion;
  Set<CURLOPT_URL>(url);
  Set<CURLOPT_ERRORBUFFER>(errorText);
  Set<CURLOPT_NOSIGNAL>(1L);
  Set<CURLOPT_FAILONERROR>(1L);
  Set<CURLOPT_FOLLOWLOCATION>(1L);
  Set<CURLOPT_MAXREDIRS>(10L);
  // Local files never come here, and a redirect may never turn a download into a read of one.
  Set<CURLOPT_PROTOCOLS_STR>("http,https");
  Set<CURLOPT_REDIR_PROTOCOLS_STR>("http,https");
  Set<CURLOPT_USERAGENT>(agent.c_str());
  Set<CURLOPT_BUFFERSIZE>(kBufferBytes);
  Set<CURLOPT_CONNECTTIMEOUT>(kConnectTimeoutSeconds);
  Set<CURLOPT_LOW_SPEED_LIMIT>(1L);
  Set<CURLOPT_LOW_SPEED_TIME>(kStallSeconds);
}

void CurlEasy::Check(CURLoption option, CURLcode code) {
  if (code == CURLE_OK) return;
  const curl_easyoption* known = curl_easy_option_by_id(option);
  const std::string name = known ? std::string("CURLOPT_") + known->name : "option " + std::to_string(option);
  throw CurlError("libcurl refused " + name + ": " + curl_easy_strerror(code));
}

}  // namespace platform
