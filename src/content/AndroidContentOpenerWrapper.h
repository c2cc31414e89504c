#pragma once
// AndroidContentOpenerWrapper: the app's side of the content-opener plug-in. It checks
// that the file exists, then calls the plug-in's static OpenContent(activity, path). The
// class handle and the activity are looked up once, on first need, and kept by the
// running engine, so they go before the stand-in classes that answer them.
#include <memory>
#include <string>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"

class AndroidContentOpenerWrapper {
 public:
  AndroidContentOpenerWrapper() = delete;

  static constexpr const char* kContentOpenerClass = "com.brambletoft.ostel.pellarplugin.ContentOpener";
  static constexpr const char* kMissingFileLine = "File does not exist at path or permission denied: ";

  // Opens `filePath` in the app that handles it. An empty path, or one that names no
  // readable file (a folder counts as none), only logs kMissingFileLine and the path.
  // Errors raised across the bridge reach the caller.
  static void OpenContent(const std::string& filePath);

  // Forgets both handles, as a fresh run starts (tests).
  static void ForgetHandles();

 private:
  // The handles one engine keeps.
  struct Handles {
    std::unique_ptr<platform::android::JavaClass> m_ajc;
    platform::android::JavaObject m_context;
  };
  static Handles& Kept();
  static platform::android::JavaClass& AJC();
  static const platform::android::JavaObject& Context();
};
