#pragma once
// ContentTest: an engine test with the app's places in temporary folders, a recording
// opener, and the Android stand-ins and cached handles as a fresh run has them.
#include <memory>

#include "content/AndroidContentOpenerWrapper.h"
#include "platform/android/JavaClassRegistry.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Opener.h"
#include "platform/services/RecordingOpener.h"
#include "support/EngineFixture.h"

class ContentTest : public testsupport::EngineTest {
 protected:
  ContentTest() {
    platform::AppSettings settings;
    settings.assets = Assets().Path();
    settings.data = Assets().Path() / "data";
    settings.pictures = Assets().Path() / "pictures";
    platform::AppPaths::Configure(settings);
    platform::Opener::Install(recorder_);
    platform::android::JavaClassRegistry::Global().RestoreDefaults();
    AndroidContentOpenerWrapper::ForgetHandles();
  }
  ~ContentTest() override {
    AndroidContentOpenerWrapper::ForgetHandles();
    platform::android::JavaClassRegistry::Global().RestoreDefaults();
    platform::AppPaths::Reset();
  }

  std::filesystem::path DataFile(const std::string& relative) const { return Assets().Path() / "data" / relative; }

  std::shared_ptr<platform::RecordingOpener> recorder_ = std::make_shared<platform::RecordingOpener>();
};
