#pragma once
// EngineTest: a fresh engine on the manual clock, a temporary assets/data folder, and the
// log record cleared, for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"

namespace testsupport {

// A folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("modshelf-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // Writes `text` to `relative` (folders created) and returns the full path.
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) const {
    auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full;
  }

 private:
  std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    platform::log::ClearCaptured();
    engine_.Scenes().SetAssetsRoot(assets_.Path());
  }

  platform::Engine& Engine() { return engine_; }
  const TempDir& Assets() const { return assets_; }
  // Writes a scene file into the temporary assets folder.
  void WriteScene(const std::string& name, const std::string& json) {
    assets_.Write("scenes/" + name + ".scene.json", json);
  }

  platform::log::QuietConsole quiet_;
  TempDir assets_;
  platform::Engine engine_;
};

}  // namespace testsupport
