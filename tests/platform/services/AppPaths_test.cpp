/*
 * Checks that configured folders come back from AppPaths as given or derived, and that its default
 * folders follow the environment variables first and the home folder second.
 */
#include "platform/services/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace {

using testsupport::ScopedEnv;

namespace fs = std::filesystem;
using platform::AppPaths;

class AppPathsTest : public testsupport::EngineTest {
 protected:
  // Configure keeps its settings behind static calls, so they are dropped here lest one test's
  // folders reach the next.
  ~AppPathsTest() override { AppPaths::Reset(); }
};

TEST_F(AppPathsTest, Configure_CreatesTheDataFolder_AndDerivesTheStreamingRoot) {
  platform::AppSettings settings;
  settings.assets = Assets().Path();
  settings.data = Assets().Path() / "state" / "modshelf";
  settings.pictures = Assets().Path() / "pics";
  AppPaths::Configure(settings);
  EXPECT_TRUE(fs::is_directory(Assets().Path() / "state" / "modshelf"));
  EXPECT_EQ(AppPaths::PersistentDataPath(), Assets().Path() / "state" / "modshelf");
  // Nobody sets this folder: it is the assets folder with "streaming" added.
  EXPECT_EQ(AppPaths::StreamingAssetsPath(), Assets().Path() / "streaming");
  EXPECT_EQ(AppPaths::PicturesPath(), Assets().Path() / "pics");
  EXPECT_EQ(AppPaths::PackageId(), "com.modshelf.app");
}

TEST_F(AppPathsTest, Defaults_FollowTheXdgVariables_ElseTheHomeFolder) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv data("XDG_DATA_HOME", "/var/xdg-data");
    EXPECT_EQ(AppPaths::DefaultPersistentDataPath(), fs::path("/var/xdg-data/modshelf"));
  }
  {
    // A relative value is passed over as if unset, so the path is built from HOME.
    ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(AppPaths::DefaultPersistentDataPath(), fs::path("/home/player/.local/share/modshelf"));
  }
  // Points the lookup at the test's own folder, which has no user-dirs.dirs yet, so the first
  // answer is the plain fallback under HOME.
  ScopedEnv config("XDG_CONFIG_HOME", Assets().Path().string());
  ScopedEnv pictures("XDG_PICTURES_DIR", std::nullopt);
  EXPECT_EQ(AppPaths::DefaultPicturesPath(), fs::path("/home/player/Pictures"));
  // Written between two calls, so the second must read the file afresh and expand $HOME itself.
  Assets().Write("user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(AppPaths::DefaultPicturesPath(), fs::path("/home/player/Bilder"));
}

}  // namespace
