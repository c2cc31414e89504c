#pragma once
// OpenFileExample: the content opener's sample. A press of the primary pointer starts a
// download of `downloadURL` and turns `quad` opaque green; the downloaded picture is
// written to "frogGIF.gif" in the persistent-data folder and opened like a mod file.
// `quad` is an Image: its colour is the coloured surface the sample signals with.
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"

class OpenFileExample : public platform::Component {
 public:
  static constexpr const char* kDefaultDownloadUrl =
      "https://upload.wikimedia.org/wikipedia/commons/2/2c/Rotating_earth_%28large%29.gif";
  static constexpr const char* kDownloadedFileName = "frogGIF.gif";

  platform::Ref<platform::Image> quad;
  std::string downloadURL = kDefaultDownloadUrl;

  // It watches the pointer every frame.
  OpenFileExample() { SetNeedsUpdate(true); }

  static void DescribeFields(platform::FieldList<OpenFileExample>& fields);

  // The download routine: fetch, write, open. A failed download is logged at info level
  // with the request's error text; the request is released on every path.
  platform::Task<> DownloadFile();

 protected:
  void Update() override;
};
