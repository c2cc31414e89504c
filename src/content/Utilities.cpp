#include "content/Utilities.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "content/AndroidContentOpenerWrapper.h"
#include "content/WebRequestException.h"
#include "platform/async/CompletionSource.h"
#include "platform/services/AppPaths.h"
#include "platform/services/WebRequest.h"

namespace fs = std::filesystem;

namespace Loading {
namespace {

using Bytes = platform::ByteBuffer;

// The request and the pending result of one read. The buffer travels behind a pointer, as
// the completion source's result must be copyable.
struct ReadState {
  std::shared_ptr<platform::WebRequest> request;
  platform::CompletionSource<std::shared_ptr<Bytes>> source;
};

// A streaming asset is named relative to the streaming assets and stays inside them.
void CheckInsideStreamingAssets(const std::string& fileName) {
  const fs::path name(fileName);
  const fs::path normal = name.lexically_normal();
  if (name.has_root_path() || (!normal.empty() && *normal.begin() == ".."))
    throw std::invalid_argument("The streaming asset \"" + fileName +
                                "\" is outside the streaming assets folder: names must be relative and stay inside it");
}

}  // namespace

platform::Task<Bytes> Utilities::GetFileDataBytes(std::string fileName) {
  CheckInsideStreamingAssets(fileName);
  auto state = std::make_shared<ReadState>();
  // Beneath the root: a link in the streaming assets may not hand out a file from elsewhere.
  state->request = platform::WebRequest::GetBeneath(platform::AppPaths::StreamingAssetsPath(), fileName);
  platform::DisposeOnExit release(state->request);
  platform::WebRequestOperation operation = state->request->SendWebRequest();
  platform::Task<std::shared_ptr<Bytes>> done = state->source.GetTask();
  operation.AddCompleted([state] {
    platform::WebRequest& request = *state->request;
    if (request.Result() == platform::WebRequestResult::Success)
      state->source.SetResult(std::make_shared<Bytes>(request.TakeData()));
    else
      state->source.SetException(std::make_exception_ptr(WebRequestException(request)));
  });
  std::shared_ptr<Bytes> bytes = co_await std::move(done);
  co_return std::move(*bytes);
}

void Utilities::OpenFileAtPath(const std::string& path) { AndroidContentOpenerWrapper::OpenContent(path); }

}  // namespace Loading
