// The catalogue document as the app reads it: the bundled one whole, a bad item skipped
// with its reason while the rest stays, a document that cannot be used refused naming it,
// and a published one taken only when signed by a trusted key, not older, not expired.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>

#include "content/CatalogueDocument.h"
#include "content/CatalogueFiles.h"
#include "content/CatalogueShelf.h"
#include "content/CatalogueTrust.h"
#include "platform/base/Log.h"
#include "support/CatalogueKeys.h"

namespace {

using testsupport::SignHex;
using testsupport::TestSeed;

// The span only views the string's storage, so the string must outlive its use. A temporary passed
// here lives to the end of the full statement, which covers the calls below that build, read or
// hash a text in one go.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Has the form of a SHA-256 in hex, which is enough here: the tests that use it read documents and
// never compare the hash with a file's content.
constexpr const char* kHash = "0000000000000000000000000000000000000000000000000000000000000000";

// Gives one member of a "files" object without a trailing comma, so callers must put ", " between
// two of them.
std::string File(const std::string& path) {
  return "\"" + path + "\": {\"size\": 10, \"sha256\": \"" + kHash + "\"}";
}

// The defaults make a valid mod. A test changes one field at a time, so a refusal can have one
// cause only.
struct ModFields {
  std::string id = "farm";
  std::string icon = "images/mods/farm/icon.png";
  std::string shot = "images/mods/farm/shot1.png";
  std::string modPath = "farm.mcpack";
  // Pasted straight after the last record member, so a value must begin with its own comma, as in
  // ", \"Cheat\": \"x\"".
  std::string extra;  // more record members
  // When false, "files" is empty while the record still names its paths, which gives an item that
  // refers to unlisted files.
  bool listFiles = true;
};

// The "files" keys and the record are built from the same fields, so a changed path changes in
// both and is refused for what it is, not for being unlisted. The two spell the add-on
// differently: modPath "farm.mcpack" has the key "streaming/farm.mcpack", while pictures use one
// full path in both places.
std::string Mod(const ModFields& m) {
  std::string files = m.listFiles ? File(m.icon) + ", " + File(m.shot) + ", " + File("streaming/" + m.modPath) : "";
  return "{\"id\": \"" + m.id + "\", \"tags\": [\"behavior\"], \"added\": \"2026-12-01\", \"files\": {" + files +
         "}, \"record\": {\"MainIcon\": \"" + m.icon + "\", \"ModName\": \"mod.farm.name\", \"Screenshots\": [\"" +
         m.shot + "\"], \"FirstDescription\": \"mod.farm.page1\", \"SecondDescription\": \"mod.farm.page2\", " +
         "\"ModPath\": \"" + m.modPath + "\"" + m.extra + "}}";
}

// The texture path is relative to the streaming folder and the picture path is not: "knight" gives
// the record "skins/knight.png" with the key "streaming/skins/knight.png", and
// "images/skins/knight.png" in both places.
std::string Skin(const std::string& id = "knight") {
  return "{\"id\": \"" + id + "\", \"nameKey\": \"skin." + id + ".name\", \"files\": {" +
         File("images/skins/" + id + ".png") + ", " + File("streaming/skins/" + id + ".png") +
         "}, \"record\": {\"DisplayedIcon\": \"images/skins/" + id + ".png\", \"SkinTexturePath\": \"skins/" + id +
         ".png\"}}";
}

// The expiry is text because it goes in unquoted: a test can pass a number of seconds or the word
// null. Empty mods or skins give an empty list, which is still a list.
std::string Document(const std::string& mods, const std::string& skins, std::int64_t version = 10,
                     const std::string& expires = "2000000000") {
  return "{\"format\": \"modshelf-catalogue\", \"formatVersion\": 1, \"version\": " + std::to_string(version) +
         ", \"expires\": " + expires + ", \"mods\": [" + mods + "], \"skins\": [" + skins + "]}";
}

}  // namespace

// Reads the real assets of the source tree, so the two counts must change together with the
// catalogue when an entry is added or removed.
TEST(CatalogueDocumentTest, TheBundledDocumentHoldsEveryEntryOfBothCatalogues) {
  const auto assets = std::filesystem::path(MODSHELF_SOURCE_DIR) / "assets";
  auto document = CatalogueShelf::Bundled(assets);
  EXPECT_EQ(document->mods.size(), 26u);
  EXPECT_EQ(document->skins.size(), 30u);
  // A bad item is dropped without an exception, so this list has to be checked to know that the
  // whole document was good.
  EXPECT_TRUE(document->skipped.empty());
  EXPECT_FALSE(document->expires) << "the bundled catalogue never expires";
  const CatalogueItem& first = document->mods.front();
  EXPECT_EQ(first.id, "lumberjack");
  ASSERT_TRUE(first.record);
  EXPECT_EQ(first.record->Find("MainIcon")->AsString(), "images/mods/lumberjack/icon.png");
  // The hyphens go and each word gets a capital: "gem-ores" becomes "GemOres".
  EXPECT_EQ(EntryName("gem-ores"), "GemOres");
  // The lower bound is one icon, three shots and one add-on: 1 + 3 + 1 = 5.
  for (const auto& item : document->mods) EXPECT_GE(item.files.size(), 5u) << item.id << ": icon, 3 to 6 shots, add-on";
  EXPECT_EQ(CatalogueShelf::Current(assets), document) << "nothing accepted: the bundled one shows";
}

// Each bad item stands second, behind a valid "farm" and beside a valid skin, so the test sees
// both that the reader goes on and that it names the right position.
TEST(CatalogueDocumentTest, ABadItemIsSkippedWithItsReasonAndTheRestStays) {
  struct Case {
    const char* name;
    std::string item;
    const char* reason;
  };
  ModFields up;
  up.modPath = "../../outside.mcpack";
  ModFields absolute;
  absolute.icon = "/etc/icon.png";
  ModFields unlisted;
  unlisted.listFiles = false;
  // Breaks the id rule twice, with capitals and with a space.
  ModFields badId;
  badId.id = "Farm Mod";
  ModFields unknown;
  unknown.extra = ", \"Cheat\": \"x\"";
  // The twice-used id is a valid item taken alone. It fails because the document already holds
  // "farm" before it, and the first of the two is the one that stays.
  const Case cases[] = {
      {"a path out of the streaming assets", Mod(up), "is not a path below the assets"},
      {"an absolute picture", Mod(absolute), "is not a path below the assets"},
      {"a file without size and hash", Mod(unlisted), "is not among the item's files"},
      {"an id that is no id", Mod(badId), "the id is not lower-case letters"},
      {"an unknown record value", Mod(unknown), "unknown value \"Cheat\""},
      {"a twice-used id", Mod({}), "used by an earlier item"},
      {"no record", "{\"id\": \"bare\", \"files\": {}}", "no \"record\""},
      {"not an object", "42", "an item is an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the warning of an earlier case, which begins with the same words, would
    // satisfy the log check of a later one.
    platform::log::ClearCaptured();
    auto document = ReadCatalogueDocument(Bytes(Document(Mod({}) + ", " + c.item, Skin())), "test.json");
    // An assertion that ends the test, since the next lines index the list and would read past its
    // end if it were empty.
    ASSERT_EQ(document->mods.size(), 1u);
    EXPECT_EQ(document->mods[0].id, "farm");
    EXPECT_TRUE(document->mods[0].record);
    EXPECT_EQ(document->skins.size(), 1u);
    ASSERT_EQ(document->skipped.size(), 1u);
    EXPECT_NE(document->skipped[0].find(c.reason), std::string::npos) << document->skipped[0];
    bool logged = false;
    // Comparing the position with 0 demands that the line begins with this text. Positions count
    // from zero, so "mods 1" is the second mod, the bad one.
    for (const auto& line : platform::log::Captured())
      logged |= line.level == platform::log::Level::Warning && line.text.find("test.json: skipped mods 1") == 0;
    EXPECT_TRUE(logged);
  }
}

TEST(CatalogueDocumentTest, ADocumentThatCannotBeUsedIsRefusedNamingIt) {
  // The 300 opening brackets are all closed, so that text is well-formed and fails for its depth
  // alone. The last case looks up the position in a second, equal document and replaces the 11
  // characters of "skins": [] there, leaving the rest valid.
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"not JSON", "{\"format\": ", "not a catalogue document"},
      {"nested too deep", std::string(300, '[') + std::string(300, ']'), "deeper"},
      {"another format", "{\"format\": \"other\", \"formatVersion\": 1}", "\"format\" is not"},
      {"a later format", "{\"format\": \"modshelf-catalogue\", \"formatVersion\": 2}", "formatVersion is not 1"},
      {"no version", "{\"format\": \"modshelf-catalogue\", \"formatVersion\": 1, \"mods\": [], \"skins\": []}",
       "no version"},
      {"no skins list", Document(Mod({}), "").replace(Document(Mod({}), "").find("\"skins\": []"), 11, "\"skins\": 3"),
       "\"skins\" is not a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadCatalogueDocument(Bytes(c.text), "served/catalogue.json");
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "taken";
    } catch (const CatalogueError& error) {
      // The source name given by the caller must appear in the message, followed by a colon, so
      // that a log tells which document was refused.
      EXPECT_NE(std::string(error.what()).find("served/catalogue.json: "), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  const std::string huge(CatalogueDocument::kMaxBytes + 1, ' ');
  EXPECT_THROW(ReadCatalogueDocument(Bytes(huge), "big"), CatalogueError) << "refused by its size before parsing";
}

// One valid document is taken first, then variants that each break a single rule are refused, and
// at last the check itself is loosened to show which rule each setting governs.
TEST(CatalogueTrustTest, OnlyASignedCurrentDocumentIsTaken) {
  const platform::PublicKey trusted = platform::PublicKeyOf(TestSeed());
  const platform::PublicKey other = platform::PublicKeyOf(testsupport::OtherSeed());
  CatalogueCheck check;
  // The check holds a view of the keys, not the keys, so the variable behind it must live as long
  // as the check is used.
  check.keys = std::span(&trusted, 1);
  check.trustedVersion = 10;
  // The time is passed in, so results do not depend on the clock. The default expiry of 2000000000
  // lies 100000000 seconds ahead, and the 1800000000 used below lies as far behind, which is the
  // number the refusal must name.
  check.now = 1'900'000'000;
  const std::string good = Document(Mod({}), Skin(), 11);

  auto taken = AcceptPublished(Bytes(good), SignHex(good), check, "http://host/catalogue.json");
  EXPECT_EQ(taken->version, 11);
  // Taking a document once does not make the same version refused the next time.
  EXPECT_EQ(AcceptPublished(Bytes(good), SignHex(good), check, "same")->version, 11);

  std::string tampered = good;
  // Swaps four letters for four in the first match, the "files" key "streaming/farm.mcpack". The
  // text stays well-formed JSON, but the signature was made over the earlier bytes.
  tampered.replace(tampered.find("farm.mcpack"), 4, "evil");
  // These three are signed with the trusted key in the table below, so the signature passes and
  // the rule under test decides. The last two carry version 12, above the trusted 10, to keep the
  // version rule out of it.
  const std::string older = Document(Mod({}), Skin(), 9);
  const std::string expired = Document(Mod({}), Skin(), 12, "1800000000");
  const std::string forever = Document(Mod({}), Skin(), 12, "null");
  const struct {
    const char* name;
    std::string bytes;
    std::string signature;
    const char* message;
  } refused[] = {
      {"tampered after signing", tampered, SignHex(good), "the signature does not match"},
      {"signed by an unknown key", good, SignHex(good, testsupport::OtherSeed()), "the signature does not match"},
      {"no signature", good, "", "not 128 hex digits"},
      {"an older version", older, SignHex(older), "version 9 is older than the trusted version 10"},
      {"expired", expired, SignHex(expired), "expired 100000000 seconds ago"},
      {"without an expiry", forever, SignHex(forever), "must carry an expiry"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    try {
      AcceptPublished(Bytes(c.bytes), c.signature, check, "http://host/catalogue.json");
      ADD_FAILURE() << "taken";
    } catch (const CatalogueRefused& error) {
      // Source, then "refused", then the reason: this order lets the message stand alone in a log.
      EXPECT_NE(std::string(error.what()).find("http://host/catalogue.json: refused: "), std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }

  // Keys rotate: a document signed by any trusted key is taken.
  const platform::PublicKey both[] = {other, trusted};
  // The view now covers two keys. The signer used next is the one refused above, when the list
  // held only the first key.
  check.keys = both;
  EXPECT_NO_THROW(AcceptPublished(Bytes(good), SignHex(good, testsupport::OtherSeed()), check, "rotated"));
  // A cached document that has expired since still shows.
  check.allowExpired = true;
  // The same bytes and signature were refused above for their age, so the flag is what lets them
  // through.
  EXPECT_EQ(AcceptPublished(Bytes(expired), SignHex(expired), check, "cache")->version, 12);
}

TEST(CatalogueTrustTest, TheKeyListSkipsWhatIsNoKey) {
  const std::string key(64, 'a');
  auto keys = ParseTrustedKeys("# comment\n" + key + "  # the first\n\nnot-a-key\n" + std::string(64, 'B') + "\n",
                               "keys.txt");
  ASSERT_EQ(keys.size(), 2u);
  // Two hex digits make a byte, so 64 of them fill indexes 0 to 31. The second key is written in
  // capitals and must be read just the same.
  EXPECT_EQ(keys[0][0], 0xaa);
  EXPECT_EQ(keys[1][31], 0xbb);
  bool logged = false;
  for (const auto& line : platform::log::Captured()) logged |= line.text.find("keys.txt:4: not a public key") == 0;
  EXPECT_TRUE(logged);
}

// A served item shows only with its files at hand as the document describes them: one that
// is missing or changed is skipped with its reason, and the others stay.
TEST(CatalogueFilesTest, AnItemWhoseFilesAreMissingOrDifferentIsSkipped) {
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // folder.
  const auto assets = std::filesystem::temp_directory_path() / ("modshelf-files-" + std::to_string(::getpid()));
  // A failed ASSERT leaves the test before the clean-up at its end, so files of an earlier run may
  // still lie here.
  std::filesystem::remove_all(assets);
  // An output stream does not create folders, so they are made first. The stream is a temporary,
  // closed at the end of the statement, so the content is on disk before anything reads it.
  auto write = [&](const std::string& path, const std::string& text) {
    std::filesystem::create_directories((assets / path).parent_path());
    std::ofstream(assets / path, std::ios::binary) << text;
  };
  // Size and hash come from the given text and not from the disk, so a document can describe a
  // file that is missing or has other content.
  auto entry = [](const std::string& path, const std::string& text) {
    return "\"" + path + "\": {\"size\": " + std::to_string(text.size()) + ", \"sha256\": \"" +
           platform::Sha256Hex(Bytes(text)) + "\"}";
  };
  // The second argument is the add-on content the document claims. The pictures always claim what
  // the loop below writes, so only add-ons differ at first.
  auto mod = [&](const std::string& id, const std::string& addon) {
    const std::string icon = "images/" + id + ".png", shot = "images/" + id + "-1.png";
    return "{\"id\": \"" + id + "\", \"files\": {" + entry(icon, "icon of " + id) + ", " + entry(shot, "shot of " + id) +
           ", " + entry("streaming/" + id + ".mcpack", addon) + "}, \"record\": {\"MainIcon\": \"" + icon +
           "\", \"ModName\": \"k\", \"Screenshots\": [\"" + shot + "\"], \"FirstDescription\": \"k\", " +
           "\"SecondDescription\": \"k\", \"ModPath\": \"" + id + ".mcpack\"}}";
  };
  for (const std::string id : {"farm", "mine", "lost"}) {
    write("images/" + id + ".png", "icon of " + id);
    write("images/" + id + "-1.png", "shot of " + id);
  }
  write("streaming/farm.mcpack", "farm add-on");
  // This text has 27 bytes and the one in the document 26, so the size already tells them apart.
  // The hash differs as well, yet the size is the reason reported.
  write("streaming/mine.mcpack", "mine add-on, an older build");  // the document names another
  const auto document = ReadCatalogueDocument(
      Bytes(Document(mod("farm", "farm add-on") + ", " + mod("mine", "mine add-on, a newer build") + ", " +
                     mod("lost", "never installed"), "")),
      "served");
  const auto shown = WithLocalFiles(document, assets, "served");
  ASSERT_EQ(shown->mods.size(), 1u);
  EXPECT_EQ(shown->mods[0].id, "farm");
  ASSERT_EQ(shown->skipped.size(), 2u);
  EXPECT_NE(shown->skipped[0].find("mods mine: its file \"streaming/mine.mcpack\" has another size"), std::string::npos)
      << shown->skipped[0];
  EXPECT_NE(shown->skipped[1].find("mods lost: its file \"streaming/lost.mcpack\" is not among the app's files"),
            std::string::npos)
      << shown->skipped[1];
  // Now both have 26 bytes and differ in capitals alone, so the hash has to find the change.
  write("streaming/mine.mcpack", "mine add-on, a NEWER build");  // the same size, other bytes
  EXPECT_NE(WithLocalFiles(document, assets, "served")->skipped[0].find("another SHA-256"), std::string::npos);
  const auto whole = ReadCatalogueDocument(Bytes(Document(mod("farm", "farm add-on"), "")), "served");
  EXPECT_EQ(WithLocalFiles(whole, assets, "served"), whole) << "nothing missing: the same document";

  // From a folder that serves its files, an add-on or a picture the app lacks or has in
  // another build is fetched: its item stays and the file is listed.
  std::filesystem::remove(assets / "images/lost.png");
  const auto fetched = WithLocalFiles(document, assets, "served", true);
  ASSERT_EQ(fetched->mods.size(), 3u);
  EXPECT_EQ(fetched->mods[1].id, "mine");
  EXPECT_TRUE(fetched->mods[1].record) << "the kept item keeps its record";
  std::vector<std::string> listed;
  for (const auto& [path, file] : fetched->remoteFiles) listed.push_back(path);
  // The order is that of the paths, not of the items: "mine" stands before "lost" in the document.
  // Files that match, such as the pictures of "mine", are not listed.
  EXPECT_EQ(listed, (std::vector<std::string>{"images/lost.png", "streaming/lost.mcpack", "streaming/mine.mcpack"}));
  EXPECT_EQ(fetched->remoteFiles.at("streaming/mine.mcpack").size, std::string("mine add-on, a newer build").size());
  EXPECT_TRUE(fetched->skipped.empty());
  std::filesystem::remove_all(assets);
}
