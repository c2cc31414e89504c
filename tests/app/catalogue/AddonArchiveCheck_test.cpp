#include "app/AddonArchiveCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CatalogueFixture.h"

namespace fs = std::filesystem;
using cataloguetest::FixtureFolder;
using cataloguetest::Lines;

// The directory alone decides: an archive that claims too much is refused before any entry
// is read (the fixture's add-on has four entries of a few hundred bytes each).
TEST(AddonArchiveCheck, AnArchivePastItsLimitsIsRefusedFromItsDirectory) {
  const fs::path addon = FixtureFolder() / "assets/streaming/alpha.mcaddon";
  const struct {
    platform::ZipLimits limits;
    const char* problem;
  } cases[] = {
      {{3, 1 << 20, 1 << 20}, "the archive claims 4 entries, more than the 3 allowed"},
      {{100, 100, 1 << 20}, "\" claims "},
      {{100, 1 << 20, 600}, "the entries claim more than the 600 bytes allowed in all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    const auto problems = AddonArchiveProblems(addon, c.limits);
    ASSERT_EQ(problems.size(), 1u) << Lines(problems);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
  EXPECT_EQ(Lines(AddonArchiveProblems(addon)), "") << "within the usual limits it is sound";
}

TEST(AddonArchiveCheck, APackIsOneManifestAtTheTopAndAnAddonHoldsPackFolders) {
  testsupport::TempDir folder;
  // A pack's archive under the name of an add-on has no pack folder, and the reverse has no
  // manifest at its top.
  fs::copy_file(FixtureFolder() / "assets/streaming/beta.mcpack", folder.Path() / "beta.mcaddon");
  fs::copy_file(FixtureFolder() / "assets/streaming/alpha.mcaddon", folder.Path() / "alpha.mcpack");
  EXPECT_EQ(Lines(AddonArchiveProblems(folder.Path() / "beta.mcaddon")),
            "holds no pack (an add-on holds one folder per pack)\n");
  EXPECT_EQ(Lines(AddonArchiveProblems(folder.Path() / "alpha.mcpack")), "manifest.json is missing\n");
  EXPECT_EQ(Lines(AddonArchiveProblems(folder.Path() / "missing.mcpack")).find("not a readable zip archive"), 0u);
}

// The game unpacks the archives: a name that lands outside the pack's folder is refused,
// named, and the archive is not looked into further (no "pack \"..\"" guesses).
TEST(AddonArchiveCheck, EntryNamesThatLeaveThePacksFolderAreRefusedByName) {
  EXPECT_EQ(Lines(AddonArchiveProblems(FixtureFolder() / "faults/escaping.mcaddon")),
            "the entry \"../../../../home/user/.bashrc\" climbs out of its folder (a \"..\" part)\n"
            "the entry \"/etc/cron.d/evil\" is absolute\n"
            "the entry \"Alpha_BP/../../evil.sh\" climbs out of its folder (a \"..\" part)\n"
            "the entry \"Alpha_RP\\textures\\x.png\" holds a backslash (a folder separator on some systems)\n"
            "the entry \"C:/Windows/evil.dll\" starts with a drive letter\n");
  EXPECT_EQ(Lines(AddonArchiveProblems(FixtureFolder() / "faults/escaping.mcpack")),
            "the entry \"../../x\" climbs out of its folder (a \"..\" part)\n");
}

// The catalogue's own add-on files (those whose mod has a name in the English table) are
// sound, whether or not a scene lists them yet.
TEST(AddonArchiveCheck, TheBundledModFilesAreSound) {
  const fs::path assets = fs::path(MODSHELF_SOURCE_DIR) / "assets";
  std::ifstream table(assets / "localization/translations/en.json");
  const std::string english((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(assets / "streaming")) {
    const fs::path& file = entry.path();
    if (file.extension() != ".mcaddon" && file.extension() != ".mcpack") continue;
    if (english.find("\"mod." + file.stem().string() + ".name\"") == std::string::npos) continue;
    SCOPED_TRACE(file.string());
    EXPECT_EQ(Lines(AddonArchiveProblems(file)), "");
    ++checked;
  }
  EXPECT_GT(checked, 0) << "the bundled catalogue has mod files";
}
