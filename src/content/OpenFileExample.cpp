/*
 * Turns a pointer press into a download that is saved and then opened. Update starts the
 * DownloadFile routine, which polls its request between short delays so that frames go on, and
 * passes one path to both the write and the opener.
 */
#include "content/OpenFileExample.h"

#include <chrono>

#include "content/AndroidContentOpenerWrapper.h"
#include "platform/async/Delay.h"
#include "platform/base/Log.h"
#include "platform/services/AppPaths.h"
#include "platform/services/File.h"
#include "platform/services/WebRequest.h"
#include "platform/ui/Input.h"

void OpenFileExample::DescribeFields(platform::FieldList<OpenFileExample>& fields) {
  fields.Field("quad", &OpenFileExample::quad).Field("downloadURL", &OpenFileExample::downloadURL);
}

void OpenFileExample::Update() {
  if (!platform::Input::GetPointerDown()) return;
  StartRoutine(DownloadFile());
  // Green marks the press, not a finished download, and it stays after a failure.
  quad->SetColor({0, 1, 0, 1});
}

platform::Task<> OpenFileExample::DownloadFile() {
  auto request = platform::WebRequest::Get(downloadURL);
  platform::DisposeOnExit release(request);
  request->SendWebRequest();
  while (!request->IsDone()) co_await platform::Delay(std::chrono::milliseconds(1));

  // Any unsuccessful end counts as failed, a body that could not be processed too.
  if (request->Result() != platform::WebRequestResult::Success) {
    platform::log::Info(request->Error());
    co_return;
  }
  const std::string path = (platform::AppPaths::PersistentDataPath() / kDownloadedFileName).string();
  platform::Task<> write = platform::File::WriteAllBytesAsync(path, request->TakeData());
  // The write must finish before the opener gets the path, or it could read an incomplete file.
  co_await std::move(write);
  AndroidContentOpenerWrapper::OpenContent(path);
}
