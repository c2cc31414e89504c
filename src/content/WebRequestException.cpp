/*
 * Copies what a finished request reports, so the exception does not need the request afterwards.
 */
#include "content/WebRequestException.h"

namespace Loading {

WebRequestException::WebRequestException(const platform::WebRequest& request)
    : _message(request.Error()), _result(request.Result()), _responseCode(request.ResponseCode()) {}

}  // namespace Loading
