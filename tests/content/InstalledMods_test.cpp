// The installed add-ons of the data folder: what is listed, the hash cache, the state of a
// catalogue item, and removal.
#include "content/InstalledMods.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "content/ContentFixture.h"
#include "platform/services/Signature.h"

namespace fs = std::filesystem;

namespace {

std::string HashOf(const std::string& text) {
  return platform::Sha256Hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
// Dereferenced without a check, which holds because the text comes straight from the hash function
// and is always valid hex.
platform::Sha256Digest DigestOf(const std::string& text) { return *platform::Sha256Digest::OfHex(HashOf(text)); }

class InstalledModsTest : public ContentTest {
 protected:
  // The refresh finishes while engine frames run, so frames are driven until the task is done, and
  // only then is the list read. A task that never ended would keep this loop running. The list is
  // returned by value, so a later refresh does not change it.
  std::vector<InstalledFile> Refreshed() {
    auto task = InstalledMods::Current().Refresh();
    while (!task.IsDone()) Engine().RunFrame();
    return InstalledMods::Current().Files();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const InstalledFile& file : Refreshed()) names.push_back(file.name);
    return names;
  }
};

// Only regular files directly in the folder count, with the ending compared without regard to
// case. Links are left out even when they point to an add-on inside the folder. The named pipe
// matters because opening one to read waits for a writer, so a scan that opened it would hang.
// "Pack" comes first since capitals sort before small letters.
TEST_F(InstalledModsTest, ListsTheAddonsOfTheDataFolderOnly) {
  Assets().Write("data/farm.mcaddon", "farm");
  Assets().Write("data/Pack.MCPACK", "pack");
  Assets().Write("data/modshelf.log", "log");
  Assets().Write("data/settings.json", "{}");
  Assets().Write("data/sub/inner.mcaddon", "inner");
  Assets().Write("outside.mcaddon", "outside");
  fs::create_directories(DataFile("folder.mcaddon"));
  fs::create_symlink(Assets().Path() / "outside.mcaddon", DataFile("link.mcaddon"));
  fs::create_symlink(DataFile("farm.mcaddon"), DataFile("inside-link.mcpack"));
  ::mkfifo(DataFile("fifo.mcpack").c_str(), 0600);

  EXPECT_EQ(Names(), (std::vector<std::string>{"Pack.MCPACK", "farm.mcaddon"}));
  const InstalledFile* farm = InstalledMods::Current().Find("farm.mcaddon");
  ASSERT_NE(farm, nullptr);
  EXPECT_EQ(farm->size, 4u);
  EXPECT_EQ(farm->sha256, HashOf("farm"));
  EXPECT_GT(farm->modified, 0);
}

TEST_F(InstalledModsTest, AMissingDataFolderListsNothing) {
  fs::remove_all(DataFile(""));
  EXPECT_TRUE(Names().empty());
  // An empty list after a refresh is a known answer, different from not having looked yet.
  EXPECT_TRUE(InstalledMods::Current().Known());
}

// Calls the scan directly with a cache of its own, so the test can plant a hash and see whether
// the file was read.
TEST_F(InstalledModsTest, AFileIsHashedAgainOnlyWhenItsSizeOrTimeChanges) {
  Assets().Write("data/farm.mcaddon", "farm");
  InstalledMods::HashCache cache;
  InstalledMods::Scan(DataFile(""), cache);
  ASSERT_EQ(cache.size(), 1u);
  // A stale hash under the same key is what a second scan answers: it did not read the file.
  const auto key = cache.begin()->first;
  cache[key] = "cached";
  EXPECT_EQ(InstalledMods::Scan(DataFile(""), cache).at(0).sha256, "cached");
  // Rewritten with another size: hashed again, and the old key forgotten.
  Assets().Write("data/farm.mcaddon", "farm, second version");
  // The content grows from 4 to 20 bytes, so the key changes even if both writes fall on the same
  // time stamp.
  EXPECT_EQ(InstalledMods::Scan(DataFile(""), cache).at(0).sha256, HashOf("farm, second version"));
  EXPECT_EQ(cache.size(), 1u);
  fs::remove(DataFile("farm.mcaddon"));
  EXPECT_TRUE(InstalledMods::Scan(DataFile(""), cache).empty());
  // A scan also drops the entries of files that are gone, so the cache does not grow with removed
  // add-ons.
  EXPECT_TRUE(cache.empty());
}

TEST_F(InstalledModsTest, StateOfAnItemFollowsTheInstalledFilesHash) {
  CatalogueItem item;
  item.id = "farm";
  item.files.Add("streaming/farm.mcaddon", {4, DigestOf("farm")});
  item.earlier = {DigestOf("farm v1")};
  // The file's name is the same in the last three cases, so the hash decides: the current one is
  // Installed, one listed as earlier is Update, and one the item does not know is None, as if
  // there were no file.
  struct Case {
    const char* content;  // null: no file
    InstalledState state;
  } cases[] = {{nullptr, InstalledState::None},
               {"farm", InstalledState::Installed},
               {"farm v1", InstalledState::Update},
               {"someone else's farm", InstalledState::None}};
  for (const Case& c : cases) {
    // Removing a file that does not exist is no error here, so the first case can run before
    // anything was written.
    if (c.content)
      Assets().Write("data/farm.mcaddon", c.content);
    else
      fs::remove(DataFile("farm.mcaddon"));
    // The content on disk has just changed, so the listing is renewed before the state is asked
    // for.
    Refreshed();
    EXPECT_EQ(InstalledMods::Current().StateOf(item, "farm.mcaddon"), c.state) << (c.content ? c.content : "no file");
  }
  // An item that names another add-on is not this file's.
  EXPECT_EQ(InstalledMods::Current().StateOf(item, "other.mcaddon"), InstalledState::None);
}

TEST_F(InstalledModsTest, RefreshRaisesChangedOnlyWhenWhatIsShownChanged) {
  int changes = 0;
  InstalledMods::Current().Changed().AddListener([&] { ++changes; });
  Assets().Write("data/farm.mcaddon", "farm");
  Refreshed();
  // The second refresh finds the same file again and must stay silent, so the count is 1 and not
  // 2.
  Refreshed();
  EXPECT_EQ(changes, 1);
  Assets().Write("data/castle.mcaddon", "castle");
  Refreshed();
  EXPECT_EQ(changes, 2);
}

TEST_F(InstalledModsTest, RemoveUnlinksOneAddonBeneathTheDataFolder) {
  Assets().Write("data/farm.mcaddon", "farm");
  Assets().Write("data/castle.mcaddon", "castle");
  Refreshed();
  InstalledMods::Current().Remove("farm.mcaddon");
  EXPECT_FALSE(fs::exists(DataFile("farm.mcaddon")));
  EXPECT_TRUE(fs::exists(DataFile("castle.mcaddon")));
  // No refresh ran in between: the removal itself takes the file off the list.
  EXPECT_EQ(InstalledMods::Current().Find("farm.mcaddon"), nullptr);
}

TEST_F(InstalledModsTest, RemoveRefusesNamesThatAreNoAddonOrLeaveTheFolder) {
  Assets().Write("outside.mcaddon", "outside");
  Assets().Write("data/modshelf.log", "log");
  // The names climb out, go into a subfolder, start at the root, have another ending, have nothing
  // before the ending, or are empty. Each is refused as an argument, an error type apart from that
  // of a failed removal.
  for (const char* name : {"../outside.mcaddon", "sub/inner.mcaddon", "/etc/passwd", "modshelf.log", ".mcaddon", ""}) {
    EXPECT_THROW(InstalledMods::Current().Remove(name), std::invalid_argument) << name;
  }
  EXPECT_TRUE(fs::exists(Assets().Path() / "outside.mcaddon"));
  EXPECT_TRUE(fs::exists(DataFile("modshelf.log")));
}

TEST_F(InstalledModsTest, AFailedRemovalThrowsNamingTheFileAndKeepsIt) {
  Assets().Write("data/farm.mcaddon", "farm");
  Refreshed();
  // Replaced by a folder after it was listed: the unlink refuses it.
  fs::remove(DataFile("farm.mcaddon"));
  // The name is still a valid one, so it passes the name rules and the failure comes from the file
  // system.
  fs::create_directories(DataFile("farm.mcaddon"));
  try {
    InstalledMods::Current().Remove("farm.mcaddon");
    FAIL() << "a folder was removed";
  } catch (const std::system_error& error) {
    EXPECT_NE(std::string(error.what()).find("farm.mcaddon"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(fs::is_directory(DataFile("farm.mcaddon")));
  // A valid name without a file is an error too and does not pass as already removed.
  EXPECT_THROW(InstalledMods::Current().Remove("gone.mcaddon"), std::system_error);
}

// The flag chooses the list, false for mods and true for skins, and the path is given without
// "streaming/". The result is compared by address, so it must point into the document and not to a
// copy.
TEST_F(InstalledModsTest, ItemsAreFoundByTheirStreamingFile) {
  auto document = std::make_shared<CatalogueDocument>();
  CatalogueItem farm;
  farm.id = "farm";
  farm.files.Add("streaming/farm.mcaddon", {4, DigestOf("farm")});
  farm.files.Add("images/mods/farm/icon.png", {1, DigestOf("icon")});
  document->mods.push_back(farm);
  CatalogueItem knight;
  knight.id = "knight";
  knight.files.Add("streaming/skins/knight.png", {1, DigestOf("knight")});
  document->skins.push_back(knight);
  std::shared_ptr<const CatalogueDocument> shown = document;
  EXPECT_EQ(FindItemByStreamingPath(shown, false, "farm.mcaddon"), &shown->mods[0]);
  EXPECT_EQ(FindItemByStreamingPath(shown, true, "skins/knight.png"), &shown->skins[0]);
  EXPECT_EQ(FindItemByStreamingPath(shown, false, "skins/knight.png"), nullptr);
  // This file belongs to the item but lies outside the streaming folder, so it does not lead to
  // the item.
  EXPECT_EQ(FindItemByStreamingPath(shown, false, "images/mods/farm/icon.png"), nullptr);
  EXPECT_EQ(FindItemByStreamingPath(nullptr, false, "farm.mcaddon"), nullptr);
}

}  // namespace
