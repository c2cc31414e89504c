#pragma once
// CurlEasy: one libcurl transfer handle whose options and answers go through typed calls.
// curl_easy_setopt and curl_easy_getinfo take their value through "...", and curl's own
// check of that value's type is for C compilers only; here the option's number, which
// encodes its kind, must agree with the value's type at compile time, and every result is
// checked: a refused option throws CurlError naming it, rather than being lost.
#include <curl/curl.h>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace platform {

class CurlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CurlEasy {
 public:
  // Starts libcurl once, on the first call; later calls return the same answer: empty when
  // it started, else why not. Call it on the main thread before the first transfer (the TLS
  // library's state then belongs to a thread that it cleans up after at exit): libcurl's
  // global start is not safe to run on two threads at once.
  static const std::string& Start();

  // Throws CurlError when libcurl did not start or gives no handle.
  CurlEasy();
  ~CurlEasy();
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;

  CURL* Handle() const noexcept { return curl_; }

  template <CURLoption Option, class Value>
  void Set(Value value) {
    static_assert(AcceptsValue<Option, Value>(), "the value's type is not the option's");
    Check(Option, curl_easy_setopt(curl_, Option, value));
  }

  // CURLE_OK, or the code curl gave with `*value` left as it was.
  template <CURLINFO Info, class Value>
  CURLcode Get(Value* value) const {
    static_assert(AnswersWith<Info, Value>(), "the answer's type is not the one asked for");
    return curl_easy_getinfo(curl_, Info, value);
  }

  CURLcode Perform() noexcept { return curl_easy_perform(curl_); }

  // The options every GET of the app shares: http(s) only, also after a redirect; failing
  // on an error status; bounded waits for the connection and for a stalled body; curl's
  // message in `errorText` (CURL_ERROR_SIZE bytes, kept alive by the caller).
  void SetGetOptions(const char* url, char* errorText);

 private:
  template <CURLoption Option, class Value>
  static constexpr bool AcceptsValue() {
    constexpr int kind = Option / 10000 * 10000;
    if constexpr (kind == CURLOPTTYPE_LONG) return std::is_same_v<Value, long>;
    else if constexpr (kind == CURLOPTTYPE_OBJECTPOINT) return std::is_pointer_v<Value> && !IsFunction<Value>();
    else if constexpr (kind == CURLOPTTYPE_FUNCTIONPOINT) return IsFunction<Value>() && Callback<Option, Value>();
    else if constexpr (kind == CURLOPTTYPE_OFF_T) return std::is_same_v<Value, curl_off_t>;
    else return false;
  }

  template <class Value>
  static constexpr bool IsFunction() {
    return std::is_pointer_v<Value> && std::is_function_v<std::remove_pointer_t<Value>>;
  }

  // The callbacks a transfer sets, with the signatures curl calls them through.
  template <CURLoption Option, class Value>
  static constexpr bool Callback() {
    if constexpr (Option == CURLOPT_WRITEFUNCTION) return std::is_convertible_v<Value, curl_write_callback>;
    else if constexpr (Option == CURLOPT_XFERINFOFUNCTION) return std::is_convertible_v<Value, curl_xferinfo_callback>;
    else if constexpr (Option == CURLOPT_HEADERFUNCTION) return std::is_convertible_v<Value, curl_write_callback>;
    else return false;
  }

  template <CURLINFO Info, class Value>
  static constexpr bool AnswersWith() {
    constexpr int kind = Info & CURLINFO_TYPEMASK;
    if constexpr (kind == CURLINFO_LONG) return std::is_same_v<Value, long>;
    else if constexpr (kind == CURLINFO_OFF_T) return std::is_same_v<Value, curl_off_t>;
    else if constexpr (kind == CURLINFO_DOUBLE) return std::is_same_v<Value, double>;
    else return false;
  }

  static void Check(CURLoption option, CURLcode code);

  CURL* curl_ = nullptr;
};

}  // namespace platform
