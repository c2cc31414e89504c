#pragma once
// SceneOperation: a scene load or unload in progress, polled by its caller.
#include <exception>
#include <memory>
#include <string>

#include "platform/core/Scene.h"

namespace platform {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneOperation {
 public:
  explicit SceneOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  const std::string& SceneName() const noexcept { return sceneName_; }
  // True once the operation has finished, whether it succeeded or failed.
  bool IsDone() const noexcept { return done_; }
  // 0 to 1. A load waits at 0.9 while its activation is held back.
  float Progress() const noexcept { return progress_; }
  // While off, a loaded scene waits inactive; switching it on lets it activate.
  bool AllowActivation() const noexcept { return allowActivation_; }
  void SetAllowActivation(bool allow) noexcept { allowActivation_ = allow; }
  // The scene this operation loaded (invalid until done, and for unloads).
  SceneHandle Scene() const { return scene_; }
  // The error of a failed operation, or null.
  std::exception_ptr Error() const noexcept { return error_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  bool done_ = false;
  float progress_ = 0;
  bool allowActivation_ = true;
  SceneHandle scene_;
  std::exception_ptr error_;
};

}  // namespace platform
