// The remembered choices: kept across two readers of the same folder, the last of quick
// changes written, and a broken file logged with its name while the defaults stand.
#include "platform/services/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/Log.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::SettingsFile;

class SettingsFileTest : public testsupport::EngineTest {
 protected:
  void Flush(SettingsFile& settings) {
    auto flushed = settings.Flushed();
    // Saving finishes while frames run, so the helper pumps them for at most 5 seconds. A failed
    // assertion returns from this helper only, before the result of an unfinished save is asked
    // for; the calling test still goes on.
    ASSERT_TRUE(Engine().RunUntil([&] { return flushed.IsDone(); }, 5.0));
    flushed.Result();
  }
};

TEST_F(SettingsFileTest, Set_IsReadBackByTheNextRun_AndTheLastOfQuickChangesWins) {
  {
    // The inner scope destroys this reader before the next one opens the folder, so the values
    // read later can only have come from disk.
    SettingsFile settings(Assets().Path());
    EXPECT_EQ(settings.Get("mods.sort", "newest"), "newest");
    settings.Set("mods.sort", "name");
    settings.Set("mods.sort", "size");
    settings.Set("skins.category", "stripes");
    Flush(settings);
  }
  SettingsFile again(Assets().Path());
  EXPECT_EQ(again.Get("mods.sort"), "size");
  EXPECT_EQ(again.Get("skins.category"), "stripes");
  EXPECT_EQ(again.Get("absent", "fallback"), "fallback");
  for (const auto& entry : fs::directory_iterator(Assets().Path()))
    EXPECT_EQ(entry.path().filename(), SettingsFile::kFileName) << "no temporary is left";
}

TEST_F(SettingsFileTest, BrokenFile_IsLoggedByName_AndTheDefaultsStand) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text fails at a different check. The "too large" one has a value of exactly kMaxBytes
  // characters, and the 17 characters of JSON around it push the file past the limit.
  const Case cases[] = {
      {"not JSON", "{\"mods.sort\": "},
      {"not an object", "[\"name\"]"},
      {"a value that is not a text", "{\"mods.sort\": 3}"},
      {"too large", "{\"mods.sort\": \"" + std::string(SettingsFile::kMaxBytes, 'x') + "\"}"},
      {"nested", "{\"mods.sort\": {\"a\": \"b\"}}"},
  };
  for (const Case& c : cases) {
    // Without this, the message logged for the previous case would satisfy the check for this one,
    // as the file name is the same.
    platform::log::ClearCaptured();
    Assets().Write(SettingsFile::kFileName, c.text);
    SettingsFile settings(Assets().Path());
    EXPECT_EQ(settings.Get("mods.sort", "newest"), "newest") << c.what;
    EXPECT_TRUE(platform::log::Contains((Assets().Path() / SettingsFile::kFileName).string())) << c.what;
    // A later choice replaces the broken file.
    settings.Set("mods.sort", "name");
    Flush(settings);
    EXPECT_EQ(SettingsFile(Assets().Path()).Get("mods.sort"), "name") << c.what;
  }
}

TEST_F(SettingsFileTest, AFolderInItsPlace_IsLogged_AndAFailedWriteKeepsTheRun) {
  // A folder under the file's name can neither be read as settings nor be replaced by a written
  // file, so one obstacle covers both failures.
  fs::create_directories(Assets().Path() / SettingsFile::kFileName);
  SettingsFile settings(Assets().Path());
  EXPECT_TRUE(platform::log::Contains(SettingsFile::kFileName));
  settings.Set("mods.sort", "name");
  Flush(settings);
  EXPECT_TRUE(platform::log::Contains("The settings were not saved"));
  // Nothing reached the disk, so this value comes from the memory of the running object.
  EXPECT_EQ(settings.Get("mods.sort"), "name");
  EXPECT_TRUE(fs::is_directory(Assets().Path() / SettingsFile::kFileName));
}

}  // namespace
