/*
 * Opens a file through a static Java call once the file has proved readable. The Java class and
 * the activity are looked up on first use and kept among the engine's services, until
 * ForgetHandles drops them and the next call looks them up afresh.
 */
#include "content/AndroidContentOpenerWrapper.h"

#include <filesystem>
#include <fstream>

#include "platform/android/JavaClassRegistry.h"
#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/services/NoticeTexts.h"

namespace fs = std::filesystem;
using platform::android::JavaClass;
using platform::android::JavaObject;

namespace {

// A regular file that this process may read; what the app may not see counts as missing.
bool IsReadableFile(const std::string& path) {
  // With an error code is_regular_file reports failure as false and does not throw; opening the
  // file then tests the read permission.
  std::error_code ignored;
  if (path.empty() || !fs::is_regular_file(path, ignored)) return false;
  return std::ifstream(path, std::ios::binary).is_open();
}

}  // namespace

void AndroidContentOpenerWrapper::OpenContent(const std::string& filePath) {
  if (!IsReadableFile(filePath)) {
    platform::log::Error(kMissingFileLine + filePath);
    platform::ShowNotice(platform::notice::kFileMissing);
    return;
  }
  JavaClass& opener = AJC();
  opener.CallStatic("OpenContent", Context(), filePath);
}

void AndroidContentOpenerWrapper::ForgetHandles() {
  if (!platform::Engine::HasCurrent()) return;
  // Find is used and not Kept, which would create the handles only to empty them.
  if (Handles* kept = platform::Engine::Current().GetServices().Find<Handles>()) {
    kept->m_ajc.reset();
    kept->m_context.Dispose();
  }
}

AndroidContentOpenerWrapper::Handles& AndroidContentOpenerWrapper::Kept() {
  return platform::Engine::Current().GetServices().GetOrAdd<Handles>([] { return std::make_shared<Handles>(); });
}

JavaClass& AndroidContentOpenerWrapper::AJC() {
  std::unique_ptr<JavaClass>& m_ajc = Kept().m_ajc;
  if (!m_ajc) m_ajc = std::make_unique<JavaClass>(kContentOpenerClass);
  return *m_ajc;
}

const JavaObject& AndroidContentOpenerWrapper::Context() {
  JavaObject& m_context = Kept().m_context;
  if (m_context.IsNull()) {
    JavaClass player(platform::android::kPlayerActivityClass);
    // The player class is disposed on both paths. When the lookup throws, m_context stays null, so
    // the next call tries again.
    try {
      m_context = player.GetStatic<JavaObject>("currentActivity");
    } catch (...) {
      player.Dispose();
      throw;
    }
    player.Dispose();
  }
  return m_context;
}
