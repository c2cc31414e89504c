#pragma once
// WebRequestException: a streaming-asset read that failed. Its message is the failed
// request's error text, exactly as the platform words it.
#include <exception>
#include <string>

#include "platform/services/WebRequest.h"

namespace Loading {

class WebRequestException : public std::exception {
 public:
  // Takes the error text, result and status of `request`, which has finished.
  explicit WebRequestException(const platform::WebRequest& request);

  const char* what() const noexcept override { return _message.c_str(); }
  platform::WebRequestResult Result() const noexcept { return _result; }
  long ResponseCode() const noexcept { return _responseCode; }

 private:
  std::string _message;
  platform::WebRequestResult _result;
  long _responseCode;
};

}  // namespace Loading
