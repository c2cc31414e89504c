/*
 * Checks that Utilities::GetFileDataBytes turns a name beneath the streaming assets into a task
 * holding the file's bytes. Each test writes its files under the fixture's "streaming" folder,
 * starts the reads, then runs engine frames, because a read finishes in a later frame and not in
 * the call. Failures arrive through the task too: a bad name fails it at once with
 * std::invalid_argument, while a read that goes wrong fails it later with WebRequestException.
 */
#include "content/Utilities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "ContentFixture.h"
#include "content/WebRequestException.h"
#include "platform/services/WebRequest.h"

namespace {

using Loading::Utilities;
using Loading::WebRequestException;
using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text) { return {text.begin(), text.end()}; }

class UtilitiesTest : public ContentTest {};

TEST_F(UtilitiesTest, GetFileDataBytes_ReadsFromASubFolderOfTheStreamingAssets) {
  // The explicit length keeps the NUL at index 13, where a plain C string would stop. The 20 bytes
  // are 19 written characters plus the literal's own terminator.
  const std::string body("PK\x03\x04 farm mod\0bytes", 20);
  Assets().Write("streaming/mods/farm/farm.mcaddon", body);
  auto task = Utilities::GetFileDataBytes("mods/farm/farm.mcaddon");
  EXPECT_FALSE(task.IsDone()) << "the read completes on the main thread, in a later drain";
  Engine().RunFrame();
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(std::move(task).Result(), ToBytes(body));
}

TEST_F(UtilitiesTest, GetFileDataBytes_LargeAsset_IsOneMappedBufferOfTheWholeFile) {
  // One byte more than twice the mapping threshold, with distinct first and last bytes, so a
  // buffer that is shifted or cut short at either end compares unequal.
  std::string body(platform::ByteBuffer::kMapThreshold * 2 + 1, 'm');
  body.front() = 'P';
  body.back() = 'K';
  Assets().Write("streaming/mods/big.mcaddon", body);
  auto task = Utilities::GetFileDataBytes("mods/big.mcaddon");
  Engine().RunFrame();
  platform::ByteBuffer bytes = std::move(task).Result();
  EXPECT_TRUE(bytes.IsMapped());
  EXPECT_EQ(bytes, ToBytes(body));
}

TEST_F(UtilitiesTest, GetFileDataBytes_MissingFile_FailsWithThePlatformsErrorText) {
  auto task = Utilities::GetFileDataBytes("mods/none.mcaddon");
  // The same read straight through the platform, for the text it gives.
  auto direct = platform::WebRequest::Get((Assets().Path() / "streaming" / "mods" / "none.mcaddon").string());
  // Both requests are started before the single frame below, so one frame must complete them both.
  direct->SendWebRequest();
  Engine().RunFrame();
  ASSERT_TRUE(task.IsFailed());
  try {
    task.Result();
  } catch (const WebRequestException& error) {
    EXPECT_FALSE(direct->Error().empty());
    EXPECT_EQ(std::string(error.what()), direct->Error());
    EXPECT_EQ(error.Result(), platform::WebRequestResult::ConnectionError);
  }
}

TEST_F(UtilitiesTest, GetFileDataBytes_OverlappingReads_CompleteIndependently) {
  Assets().Write("streaming/skins/steve.png", "steve");
  Assets().Write("streaming/skins/alex.png", "alex");
  // All three reads are in flight before a frame runs, with the failing one in the middle: its
  // error must reach neither neighbour.
  auto steve = Utilities::GetFileDataBytes("skins/steve.png");
  auto missing = Utilities::GetFileDataBytes("skins/herobrine.png");
  auto alex = Utilities::GetFileDataBytes("skins/alex.png");
  Engine().RunFrame();
  EXPECT_EQ(std::move(steve).Result(), ToBytes("steve"));
  EXPECT_EQ(std::move(alex).Result(), ToBytes("alex"));
  EXPECT_THROW(missing.Result(), WebRequestException);
}

TEST_F(UtilitiesTest, GetFileDataBytes_NamesOutsideTheStreamingAssets_AreRefusedBeforeAnyRead) {
  auto secret = Assets().Write("secret.txt", "not an asset");
  Assets().Write("streaming/skins/inside.png", "inside");
  // The first three names lead to a file that exists, so a refusal cannot be mistaken for a
  // missing file. For example, "skins/../../secret.txt" climbs from skins past streaming and lands
  // on secret.txt.
  const std::vector<std::string> names{"../secret.txt", "skins/../../secret.txt", secret.string(), "/etc/passwd"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto task = Utilities::GetFileDataBytes(name);
    ASSERT_TRUE(task.IsFailed()) << "refused at once, without a request";
    EXPECT_THROW(task.Result(), std::invalid_argument);
  }
  // Dots alone are no reason to refuse: this name resolves to skins/inside.png, still beneath the
  // streaming assets.
  auto inside = Utilities::GetFileDataBytes("skins/../skins/inside.png");
  Engine().RunFrame();
  EXPECT_EQ(std::move(inside).Result(), ToBytes("inside"));
}


// The read is made beneath the streaming assets: a link there leads nowhere else, and what
// is no regular file (a FIFO above all, which would block the read for good) is refused.
TEST_F(UtilitiesTest, GetFileDataBytes_LinksOutAndFilesThatAreNotRegular_FailTheRead) {
  auto secret = Assets().Write("secret.txt", "not an asset");
  Assets().Write("streaming/skins/inside.png", "inside");
  const auto skins = Assets().Path() / "streaming" / "skins";
  std::filesystem::create_symlink(secret, skins / "out.png");
  // /dev/zero never reaches an end of file, so a read that followed this link would not finish by
  // itself.
  std::filesystem::create_symlink("/dev/zero", skins / "zero.png");
  ASSERT_EQ(::mkfifo((skins / "fifo.png").c_str(), 0600), 0);
  // This link stays inside the folder, so it is the kind of its target, a FIFO, that must fail the
  // read.
  std::filesystem::create_symlink("fifo.png", skins / "fifo-link.png");
  for (const char* name : {"skins/out.png", "skins/zero.png", "skins/fifo.png", "skins/fifo-link.png"}) {
    SCOPED_TRACE(name);
    auto task = Utilities::GetFileDataBytes(name);
    // The time limit turns a read that stays pending into a failed test instead of a hanging one.
    ASSERT_TRUE(Engine().RunUntil([&] { return task.IsDone(); }, 5.0)) << "no read may block";
    ASSERT_TRUE(task.IsFailed());
    try {
      task.Result();
    } catch (const WebRequestException& error) {
      // Adding 6 skips "skins/", leaving the bare file name, such as "out.png".
      EXPECT_THAT(error.what(), ::testing::HasSubstr(name + 6)) << "the message names the file";
    }
  }
}

}  // namespace
