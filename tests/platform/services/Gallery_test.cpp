/*
 * Saves pictures into an album folder and checks where they land, which names are refused and how
 * a failed write is told. Each test hands bytes, an album and a file name to Gallery, runs an
 * engine frame so that the write can finish, then looks at the disk. The plain call throws on a
 * bad name and leaves a failed write to the log. The task form carries both kinds of failure in
 * its result.
 */
#include "platform/services/Gallery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <system_error>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/services/AppPaths.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::Gallery;
using platform::GalleryNameError;
using Bytes = std::vector<std::uint8_t>;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class GalleryTest : public testsupport::EngineTest {
 protected:
  // Members are constructed before this body runs, so the pictures folder already has a path to
  // hand over. It is kept apart from the assets and data folders.
  GalleryTest() {
    platform::AppSettings settings;
    settings.assets = Assets().Path();
    settings.data = Assets().Path() / "data";
    settings.pictures = pictures_.Path();
    platform::AppPaths::Configure(settings);
  }
  ~GalleryTest() override { platform::AppPaths::Reset(); }
  testsupport::TempDir pictures_;
};

// Only the part after the last slash counts: "/etc/a.png" is stored as a.png. A last part that is
// empty, "." or ".." names no file, so "skins/" and "skins/.." are refused.
TEST_F(GalleryTest, FileNames_LandInsideTheAlbumUnderTheirLastPart_OrAreRefused) {
  struct Case {
    std::string fileName;
    std::string stored;  // relative to the pictures folder; empty when refused
  };
  const Case cases[] = {
      {"a.png", "Skins Minecraft/a.png"},      {"skins/a.png", "Skins Minecraft/a.png"},
      {"../a.png", "Skins Minecraft/a.png"},   {"/etc/a.png", "Skins Minecraft/a.png"},
      {"", ""},                                {"skins/..", ""},
      {".", ""},                               {"skins/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("file name \"" + c.fileName + "\"");
    // Four cases store to the same path, so the earlier picture is removed first.
    fs::remove_all(pictures_.Path() / "Skins Minecraft");
    // The bytes end with the case's own file name, which ties the stored file to this case and no
    // other.
    const std::string bytes = "\x89PNG " + c.fileName;
    if (c.stored.empty()) {
      EXPECT_THROW(Gallery::SaveImageToGallery(Bytes(bytes.begin(), bytes.end()), "Skins Minecraft", c.fileName),
                   GalleryNameError);
      continue;
    }
    ASSERT_EQ(Gallery::PicturePath("Skins Minecraft", c.fileName), (pictures_.Path() / c.stored).string());
    EXPECT_EQ(Gallery::SaveImageToGallery(Bytes(bytes.begin(), bytes.end()), "Skins Minecraft", c.fileName),
              platform::GalleryPermission::Granted);
    // The picture is compared only after a frame, which gives the write its chance to complete.
    Engine().RunFrame();
    EXPECT_EQ(ReadText(pictures_.Path() / c.stored), bytes);
  }
  EXPECT_FALSE(fs::exists(pictures_.Path().parent_path() / "a.png"));
}

TEST_F(GalleryTest, AlbumNames_ThatLeaveThePicturesFolder_AreRefused) {
  // The empty name and "." would mean the pictures folder itself, the next two lead out of it, and
  // an absolute path such as "/tmp" replaces the whole left side when joined with the / operator.
  for (const std::string album : {"", ".", "..", "../elsewhere", "/tmp"}) {
    SCOPED_TRACE("album \"" + album + "\"");
    EXPECT_THROW(Gallery::SaveImageToGallery(Bytes{1, 2, 3}, album, "a.png"), GalleryNameError);
  }
}

TEST_F(GalleryTest, AFailedWrite_IsLoggedWithThePath) {
  // A folder with something in it stands where the picture should go. Unlike permission bits, this
  // stops the write for root too.
  fs::create_directories(pictures_.Path() / "Skins Minecraft" / "a.png" / "occupied");
  // The write's failure is not thrown from here; it shows up in the log once the frame has run.
  Gallery::SaveImageToGallery(Bytes{1, 2, 3}, "Skins Minecraft", "a.png");
  Engine().RunFrame();
  EXPECT_TRUE(platform::log::Contains("Could not save the picture: cannot write " +
                                      (pictures_.Path() / "Skins Minecraft" / "a.png").string()));
}

TEST_F(GalleryTest, AsyncSave_CompletesOnceTheFileIsWritten) {
  auto task = Gallery::SaveImageToGalleryAsync(Bytes{7, 8, 9}, "Album", "skins/x.png");
  Engine().RunFrame();
  ASSERT_TRUE(task.IsDone());
  task.Result();
  EXPECT_EQ(ReadText(pictures_.Path() / "Album" / "x.png"), "\x07\x08\x09");
}

}  // namespace

namespace {

// The task form must not report success for a picture that was not written: the prompt
// that saves a skin answers yes only on a completed save.
TEST_F(GalleryTest, AsyncSave_ThatCannotWrite_FailsNamingTheFileAndLeavesNothing) {
  struct Case {
    std::string what;
    // Puts the obstacle in place before the save is started.
    std::function<void(const fs::path& pictures)> block;
    std::string named;  // relative to the pictures folder
  };
  // The first obstacle keeps the album folder from being made, the second lets the album exist but
  // blocks the file itself.
  const Case cases[] = {
      {"the album is a plain file", [](const fs::path& p) { std::ofstream(p / "Album") << "x"; }, "Album/x.png"},
      {"the picture's name is a folder", [](const fs::path& p) { fs::create_directories(p / "Album" / "x.png" / "in"); },
       "Album/x.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the plain file named Album from the first case would make create_directories
    // fail in the second.
    fs::remove_all(pictures_.Path() / "Album");
    c.block(pictures_.Path());
    auto task = Gallery::SaveImageToGalleryAsync(Bytes{7, 8, 9}, "Album", "skins/x.png");
    Engine().RunFrame();
    // Done covers failure as well; the error comes out only when Result is called.
    ASSERT_TRUE(task.IsDone());
    try {
      task.Result();
      ADD_FAILURE() << "the save reported success";
    } catch (const std::system_error& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr((pictures_.Path() / c.named).string()));
    }
    // Asks for a regular file because in the second case a folder of that name is there by design.
    EXPECT_FALSE(fs::is_regular_file(pictures_.Path() / c.named));
  }
}

TEST_F(GalleryTest, AsyncSave_OfAnUnsavableName_FailsBeforeWriting) {
  // No frame is run: the name is refused inside the call, yet the error arrives through the task
  // instead of being thrown here.
  auto task = Gallery::SaveImageToGalleryAsync(Bytes{1}, "Album", "skins/..");
  ASSERT_TRUE(task.IsDone());
  EXPECT_THROW(task.Result(), GalleryNameError);
  EXPECT_FALSE(fs::exists(pictures_.Path() / "Album"));
}

}  // namespace
