/*
 * Checks the catalogue validator by putting faults into temporary copies of a small sound
 * catalogue and reading the lines it reports. The main test walks a table: each row edits a fresh
 * copy, and the single problem that results must name the file, the record and the fault. The
 * other tests cover the untouched copy, the slot counts used when the windows' scenes are gone,
 * and the command's exit status and output streams. Many edits search for exact text of the
 * fixture's files, so a change to those files can make Replace throw here.
 */
#include "app/CatalogueValidator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include "CatalogueFixture.h"
#include "platform/base/BoundedFile.h"

using cataloguetest::CatalogueTest;
using cataloguetest::Lines;
namespace fs = std::filesystem;

namespace {

// Stops inside the quoted field name, so that a case can add the member and the closing quote:
// with ModPath added it matches field "_modData.ModPath".
const char* const kAlpha = R"(Mods.scene.json: object "mod-alpha", component ModHolder, field "_modData.)";
const char* const kBeta = R"(Mods.scene.json: object "mod-beta", component ModHolder, field "_modData.)";
// Complete up to the colon, unlike the two above, because the cases that use it all concern the
// same field of skin-b.
const char* const kSkinB =
    R"(MainSkins.scene.json: object "skin-b", component Skin, field "_skinData.SkinTexturePath": )";
// The text that the path cases swap out of the Mods scene. It must match the scene to the letter,
// spaces included.
const char* const kAlphaPath = R"("ModPath": "alpha.mcaddon")";

}  // namespace

TEST_F(CatalogueTest, TheSmallCatalogueIsSoundAndTakesItsSlotsFromTheScenes) {
  // Nothing has been edited yet, so a problem here means that the fixture itself is at fault and
  // the one-fault cases below cannot be trusted to yield one line.
  const CatalogueReport report = Validate();
  EXPECT_EQ(Lines(report.problems), "");
  EXPECT_EQ(Lines(report.notes), "") << "both windows' scenes are there";
}

// One fault in each copy: the validator names the file, the record and what is wrong, and
// nothing else.
TEST_F(CatalogueTest, EachFaultGetsOneLineNamingTheFileAndTheRecord) {
  // The record and the problem are parts of the expected line, not the whole of it, since the line
  // also holds the path of the temporary copy.
  const struct {
    const char* fault;
    // The copy can be const because its edits change files on disk and none of its members.
    std::function<void(const cataloguetest::CatalogueCopy&)> apply;
    std::string record;
    const char* problem;
  } cases[] = {
      {"a record's key missing in one language",
       [](auto& t) {
         // Takes out the whole line with its comma and line break, so the table stays valid JSON
         // and the missing key is the only fault.
         t.Replace("localization/translations/de.json", "  \"mod.alpha.page2\": \"Stelle sie aus Stöcken her.\",\n",
                   "");
       },
       std::string(kAlpha) + "SecondDescription\"", "the key \"mod.alpha.page2\" has no text in de ("},
      {"a label's key missing in English",
       [](auto& t) { t.Replace("localization/translations/en.json", ",\n  \"ui.skins.title\": \"Skins\"", ""); },
       R"(MainSkins.scene.json: object "title", component LocalizationText, field "_key")",
       "the key \"ui.skins.title\" has no text in en ("},
      {"a prefab label's key missing in one language",
       [](auto& t) {
         // This label sits in a prefab, so the expected record names the prefab's file and not a
         // scene that uses it.
         t.Replace("localization/translations/de.json", "  \"ui.skin.downloaded\": \"In deiner Galerie gespeichert\",\n",
                   "");
       },
       R"(SkinEntry.prefab.json: object "downloaded", component LocalizationText, field "_key")",
       "the key \"ui.skin.downloaded\" has no text in de ("},
      {"a key whose text is empty",
       [](auto& t) { t.Replace("localization/translations/de.json", "Beta bemalt die Welt.", ""); },
       std::string(kBeta) + "FirstDescription\"", "\"mod.beta.page1\" has no text in de"},
      {"a record without a name key",
       [](auto& t) { t.Replace("scenes/Mods.scene.json", R"("ModName": "mod.beta.name",)", ""); },
       std::string(kBeta) + "ModName\"", "no key of the string table \"translations\""},
      {"a screenshot that does not decode", [](auto& t) { t.Write("images/mods/shot4.png", "not a picture"); },
       R"(Mods.scene.json: instance "mod-beta")", "Screenshots[3]"},
      {"too few screenshots",
       [](auto& t) {
         // Leaves the record one screenshot where the fixture's screenshots window has two slots,
         // which is one too few.
         t.Replace("scenes/Mods.scene.json", R"(["images/mods/shot1.png", "images/mods/shot2.png"])",
                   R"(["images/mods/shot1.png"])");
       },
       std::string(kAlpha) + "Screenshots\"", "1 screenshot, fewer than the 2 slots of the screenshots window in "},
      {"too many screenshots",
       [](auto& t) {
         // Raises the record from four screenshots to five, one past the four slots of the
         // game-launch window.
         t.Replace("scenes/Mods.scene.json", R"("images/mods/shot4.png"])",
                   R"("images/mods/shot4.png", "images/mods/shot5.png"])");
       },
       std::string(kBeta) + "Screenshots\"", "5 screenshots, more than the 4 slots of the game-launch window in "},
      {"an archive that is no zip",
       [](auto& t) { t.Write("streaming/alpha.mcaddon", t.Read("streaming/alpha.mcaddon").substr(0, 200)); },
       std::string(kAlpha) + "ModPath\"", "alpha.mcaddon: not a readable zip archive"},
      {"an archive entry whose data is damaged",
       [](auto& t) {
         // Damages the data of an entry but leaves the archive's directory readable, so the report
         // names the entry instead of calling the whole file unreadable. A zip entry has a 30 byte
         // header and then its name, here 22 characters; for a first entry without extra fields
         // the data starts at byte 52, ahead of the damage at 60 to 79.
         std::string bytes = t.Read("streaming/alpha.mcaddon");
         // XOR with a value other than zero changes each of the 20 bytes, whatever they held.
         for (std::size_t i = 60; i < 80; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
         t.Write("streaming/alpha.mcaddon", bytes);
       },
       std::string(kAlpha) + "ModPath\"", "the entry \"Alpha_BP/manifest.json\" is damaged"},
      {"a manifest missing a field", [](auto& t) { t.Fault("no-uuid.mcaddon", "streaming/alpha.mcaddon"); },
       std::string(kAlpha) + "ModPath\"",
       "alpha.mcaddon: pack \"Alpha_RP\": manifest.json: \"header.uuid\" is missing"},
      {"a manifest without modules", [](auto& t) { t.Fault("no-modules.mcaddon", "streaming/alpha.mcaddon"); },
       std::string(kAlpha) + "ModPath\"", "pack \"Alpha_BP\": manifest.json: \"modules\" is missing"},
      {"a manifest that is not JSON", [](auto& t) { t.Fault("not-json.mcaddon", "streaming/alpha.mcaddon"); },
       std::string(kAlpha) + "ModPath\"", "pack \"Alpha_BP\": manifest.json: not valid JSON: "},
      {"a pack without a manifest", [](auto& t) { t.Fault("no-manifest.mcaddon", "streaming/alpha.mcaddon"); },
       std::string(kAlpha) + "ModPath\"", "pack \"Alpha_RP\": manifest.json is missing"},
      {"a ModPath with a folder",
       [](auto& t) {
         // The add-on really is put at the nested path, so the folder in the name is the only
         // thing left to refuse, not a missing file.
         t.Write("streaming/mods/alpha.mcaddon", t.Read("streaming/alpha.mcaddon"));
         t.Replace("scenes/Mods.scene.json", kAlphaPath, R"("ModPath": "mods/alpha.mcaddon")");
       },
       std::string(kAlpha) + "ModPath\"",
       "\"mods/alpha.mcaddon\" is not a plain file name (the install creates no folder)"},
      {"a ModPath that climbs out",
       [](auto& t) { t.Replace("scenes/Mods.scene.json", kAlphaPath, R"("ModPath": "../streaming/alpha.mcaddon")"); },
       "_modData.ModPath\"", "\"../streaming/alpha.mcaddon\" is refused: it climbs out of its folder"},
      {"an absolute ModPath",
       [](auto& t) { t.Replace("scenes/Mods.scene.json", kAlphaPath, R"("ModPath": "/etc/alpha.mcaddon")"); },
       "_modData.ModPath\"", "\"/etc/alpha.mcaddon\" is refused: it is absolute"},
      {"a ModPath of a file the game does not open",
       [](auto& t) {
         // The contents are those of a good add-on, which leaves the extension as the only fault.
         t.Write("streaming/alpha.zip", t.Read("streaming/alpha.mcaddon"));
         t.Replace("scenes/Mods.scene.json", kAlphaPath, R"("ModPath": "alpha.zip")");
       },
       std::string(kAlpha) + "ModPath\"", "\"alpha.zip\" does not end in .mcaddon or .mcpack"},
      {"a ModPath that names no file",
       [](auto& t) { t.Replace("scenes/Mods.scene.json", kAlphaPath, R"("ModPath": "gamma.mcaddon")"); },
       std::string(kAlpha) + "ModPath\"", "\"gamma.mcaddon\" names no file in the streaming assets"},
      {"a ModPath that is a link out of the streaming assets",
       [](auto& t) {
         // The link leads to a real, well-formed add-on, so the refusal must come from where the
         // file lies and not from a broken link or a bad archive.
         t.Write("elsewhere/gamma.mcaddon", t.Read("streaming/alpha.mcaddon"));
         fs::create_symlink(t.Root() / "elsewhere/gamma.mcaddon", t.Root() / "streaming/gamma.mcaddon");
         t.Replace("scenes/Mods.scene.json", kAlphaPath, R"("ModPath": "gamma.mcaddon")");
       },
       std::string(kAlpha) + "ModPath\"", "\"gamma.mcaddon\" leads out of the streaming assets"},
      {"a texture that is a FIFO, which no read may wait on",
       [](auto& t) {
         // The picture has to go first, because mkfifo fails on a path that exists.
         fs::remove(t.Root() / "streaming/skins/b.png");
         // Opening a FIFO for reading waits until a writer comes, and none does here. A validator
         // that opened the file before checking its type would hang this test instead of failing
         // it.
         ASSERT_EQ(::mkfifo((t.Root() / "streaming/skins/b.png").c_str(), 0600), 0);
       },
       kSkinB, "not a regular file"},
      {"a texture that links to a device",
       [](auto& t) {
         // The old file is removed first, since a link cannot be created over it.
         fs::remove(t.Root() / "streaming/skins/b.png");
         // A read of /dev/zero never reaches an end. The expected message is about the place the
         // link leads to, so the path is judged before the kind of file.
         fs::create_symlink("/dev/zero", t.Root() / "streaming/skins/b.png");
       },
       kSkinB, "\"skins/b.png\" leads out of the streaming assets"},
      {"a string table larger than the app reads",
       [](auto& t) {
         // The table is read before it is overwritten, because its own members are used again in
         // the larger one.
         const std::string table = t.Read("localization/translations/de.json");
         // Leaving out the table's first character, its opening brace, lets the padding become the
         // first member of the same object. The result is still JSON with each key in place, and
         // the padding alone already fills the limit, so size is the only fault.
         t.Write("localization/translations/de.json",
                 "{\"padding\": \"" + std::string(platform::kMaxTextFileBytes, 'x') + "\"," + table.substr(1));
       },
       "localization/translations/de.json", "too large"},
      {"an add-on with an entry that leaves its folder", [](auto& t) { t.Fault("escaping.mcpack", "streaming/beta.mcpack"); },
       std::string(kBeta) + "ModPath\"", "the entry \"../../x\" climbs out of its folder"},
      {"a ModPath holding a NUL character",
       [](auto& t) { t.Replace("scenes/Mods.scene.json", kAlphaPath, R"("ModPath": "alpha.mcaddon\u0000.sh")"); },
       "_modData.ModPath\"", "holds a NUL character"},
      {"a record's icon that is a picture bomb of another format",
       [](auto& t) { t.Write("images/skins/b.png", "BM" + std::string(16, '\0') + "\x30\x75\0\0\x30\x75\0\0"); },
       R"(MainSkins.scene.json: instance "skin-b" of prefab )",
       "not a PNG or JPEG file"},
      {"a texture of the wrong size", [](auto& t) { t.Fault("small.png", "streaming/skins/b.png"); }, kSkinB,
       "skins/b.png is 32x32 pixels; a skin texture is 64x64 or 64x32"},
      {"a texture that is no PNG", [](auto& t) { t.Write("streaming/skins/b.png", "GIF89a@\0@\0 and more"); }, kSkinB,
       "skins/b.png is not a PNG file"},
      {"a texture that does not decode",
       [](auto& t) { t.Write("streaming/skins/b.png", t.Read("streaming/skins/b.png").substr(0, 40)); }, kSkinB,
       "skins/b.png does not decode: "},
      {"a texture path that climbs out",
       [](auto& t) { t.Replace("scenes/MainSkins.scene.json", R"("skins/b.png")", R"("../images/skins/b.png")"); },
       kSkinB, "\"../images/skins/b.png\" climbs out of the streaming assets"},
      {"two skins on one file name in the album",
       [](auto& t) {
         // The same picture under another folder and in another letter case. The album keeps only
         // the file name, and a.png and A.png count as one file there.
         t.Write("streaming/more/A.png", t.Read("streaming/skins/a.png"));
         t.Replace("scenes/MainSkins.scene.json", R"("skins/b.png")", R"("more/A.png")");
       },
       kSkinB, "\"more/A.png\" is saved to the album \"Skins Minecraft\" as \"A.png\", the same file as the skin at "},
  };
  // Each row stands alone, so rows can be added or moved without touching the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // A shared copy would gather the faults of earlier rows, and the count of one problem below
    // would no longer hold.
    cataloguetest::CatalogueCopy copy;  // a fresh copy per fault
    c.apply(copy);
    const CatalogueReport report = copy.Validate();
    // Exactly one line also shows that a fault causes no follow-up reports. The check is an ASSERT
    // because the first element is read next, so a failure ends the loop and later rows do not
    // run.
    ASSERT_EQ(report.problems.size(), 1u) << Lines(report.problems);
    const std::string& line = report.problems[0];
    // Appending an empty part gives the root a trailing separator, so the line must go on with a
    // path inside the copy and not with a folder whose name merely starts the same.
    EXPECT_TRUE(line.starts_with((copy.Root() / "").string())) << line;
    EXPECT_NE(line.find(c.record), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    // Set the variable CATALOGUE_PRINT to read the full lines, for instance when the wording of a
    // message changes.
    if (std::getenv("CATALOGUE_PRINT")) std::cout << line << "\n";
  }
}

// Without the scenes the limits are 3 and 6 slots. Alpha's 2 screenshots fall below 3 and give the
// one problem, while beta's 4 lie between the two limits and give none.
TEST_F(CatalogueTest, WithoutTheWindowsScenesTheSlotsAreThreeAndSixAndTheNotesSaySo) {
  fs::remove(Root() / "scenes/Screenshots.scene.json");
  fs::remove(Root() / "scenes/GameLaunch.scene.json");
  const CatalogueReport report = Validate();
  ASSERT_EQ(report.problems.size(), 1u) << Lines(report.problems);
  EXPECT_NE(report.problems[0].find(std::string(kAlpha) + "Screenshots\": 2 screenshots, fewer than the 3 slots taken "
                                                          "for the screenshots window (there is no Screenshots scene)"),
            std::string::npos)
      << report.problems[0];
  // The notes tell that the slot counts were assumed. They are kept apart from the problems, so an
  // assumption alone does not make a catalogue invalid.
  const std::string notes = Lines(report.notes);
  EXPECT_NE(notes.find("there is no Screenshots scene: taking 3 slots"), std::string::npos) << notes;
  EXPECT_NE(notes.find("there is no GameLaunch scene: taking 6 slots"), std::string::npos) << notes;
}

// Runs the command twice on one copy, sound and then faulty. The answer is 0 with the verdict on
// the first stream, or 1 with the problems on the second.
TEST_F(CatalogueTest, ValidateCommandPrintsProblemsOnErrorsAndAnswersOne) {
  std::ostringstream out, errors;
  EXPECT_EQ(RunCatalogueValidate(Root(), out, errors), 0) << errors.str();
  EXPECT_NE(out.str().find("is valid"), std::string::npos) << out.str();
  EXPECT_EQ(errors.str(), "");

  // One bad picture gives two problems, because the prefab's default record and skin-a both use
  // it. The key removed next adds a third, which is the total in the closing line.
  Fault("small.png", "streaming/skins/a.png");
  Replace("localization/translations/de.json", "  \"mod.alpha.name\": \"Alpha\",\n", "");
  // Fresh streams keep the first run's "is valid" out of the check that the second run does not
  // print it.
  std::ostringstream out2, errors2;
  EXPECT_EQ(RunCatalogueValidate(Root(), out2, errors2), 1);
  EXPECT_EQ(out2.str().find("is valid"), std::string::npos) << out2.str();
  const std::string text = errors2.str();
  // The default record of the prefab and the skin that keeps it: two records, two lines.
  EXPECT_NE(text.find("SkinEntry.prefab.json: object \"entry\", component Skin"), std::string::npos) << text;
  EXPECT_NE(text.find("MainSkins.scene.json: object \"skin-a\", component Skin"), std::string::npos) << text;
  EXPECT_NE(text.find("\"mod.alpha.name\" has no text in de"), std::string::npos) << text;
  EXPECT_NE(text.find("modshelf validate: 3 problems under "), std::string::npos) << text;
}
