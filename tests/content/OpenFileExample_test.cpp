/*
 * Checks that a press on a picture downloads a file into the data folder and opens it, and that a
 * failed download opens nothing. A loopback server provides the file, queued input reaches the
 * component as engine frames run, and the recorder of the base fixture notes what was opened. The
 * address must be set before the press.
 */
#include "content/OpenFileExample.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ContentFixture.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "support/LoopbackHttpServer.h"

namespace {

using ::testing::ElementsAre;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class OpenFileExampleTest : public ContentTest {
 protected:
  OpenFileExampleTest() : server_(std::map<std::string, std::string>{{"/frog.gif", "GIF89a frog"}}) {
    platform::Object& object = platform::Object::Create("sample");
    image_ = &object.AddComponent<platform::Image>();
    // Starts white, so the green checked later can only come from the press.
    image_->SetColor({1, 1, 1, 1});
    sample_ = &object.AddComponent<OpenFileExample>();
    sample_->quad = image_;
  }

  // Both events are merely queued; the frames after them deliver the press and leave time for the
  // download to end.
  void PressAndSettle() {
    events_.QueuePress({10, 10});
    events_.QueueRelease({10, 10});
    Engine().RunFrames(5);
  }

  testsupport::LoopbackHttpServer server_;
  platform::EventSystem events_{Engine()};
  platform::Image* image_ = nullptr;
  OpenFileExample* sample_ = nullptr;
};

TEST_F(OpenFileExampleTest, Press_TurnsQuadGreen_WritesTheDownload_AndOpensIt) {
  sample_->downloadURL = server_.Url("/frog.gif");
  // Longer than the served text, so bytes left over from the old file would show in the
  // comparison.
  std::ofstream(DataFile("frogGIF.gif"), std::ios::binary) << "an earlier download";
  Engine().RunFrames(2);
  EXPECT_TRUE(recorder_->Opened().empty()) << "nothing happens without a press";

  PressAndSettle();
  EXPECT_EQ(image_->GetColor(), (platform::Color{0, 1, 0, 1}));
  EXPECT_EQ(ReadText(DataFile("frogGIF.gif")), "GIF89a frog");
  EXPECT_THAT(recorder_->Opened(), ElementsAre(DataFile("frogGIF.gif").string()));
}

TEST_F(OpenFileExampleTest, FailedDownload_LogsTheErrorTextAtInfoLevel_AndWritesNothing) {
  sample_->downloadURL = server_.Url("/missing.gif");
  PressAndSettle();
  // The colour answers the press, not the result, so it changes although the download fails.
  EXPECT_EQ(image_->GetColor(), (platform::Color{0, 1, 0, 1}));
  bool logged = false;
  for (const auto& line : platform::log::Captured())
    logged |= line.level == platform::log::Level::Info && line.text == "The requested URL returned error: 404";
  EXPECT_TRUE(logged);
  EXPECT_FALSE(std::filesystem::exists(DataFile("frogGIF.gif")));
  EXPECT_TRUE(recorder_->Opened().empty());
}

}  // namespace
