#include "content/AndroidContentOpenerWrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "ContentFixture.h"
#include "content/Utilities.h"
#include "platform/android/JavaException.h"
#include "platform/core/Engine.h"
#include "platform/base/Log.h"

namespace {

using namespace platform::android;
using ::testing::ElementsAre;

class OpenContentTest : public ContentTest {
 protected:
  // A plug-in stand-in that records each call's argument kinds and values.
  void RecordPlugInCalls() {
    auto plugIn = std::make_shared<StandInClass>();
    // The lambda writes into this fixture's calls_, so the fixture must outlive the registration.
    // The empty value stands for a Java method that returns nothing.
    plugIn->staticMethods["OpenContent"] = [this](const JavaArgs& args) -> JavaValue {
      calls_.push_back(args);
      return {};
    };
    JavaClassRegistry::Global().Register(kContentOpenerClass, plugIn);
  }
  std::vector<JavaArgs> calls_;
};

TEST_F(OpenContentTest, NoFileAtThePath_LogsTheLineAndCallsNothing) {
  std::filesystem::create_directories(DataFile("mods"));
  // An empty path, a missing file in an existing folder, and the folder itself: a path that exists
  // but is no file is refused as well.
  const std::vector<std::string> paths{"", DataFile("mods/none.mcaddon").string(), DataFile("mods").string()};
  for (const std::string& path : paths) {
    SCOPED_TRACE("path \"" + path + "\"");
    // Cleared per path so that the count of one line below concerns this path alone.
    platform::log::ClearCaptured();
    Loading::Utilities::OpenFileAtPath(path);
    auto lines = platform::log::Captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, platform::log::Level::Error);
    EXPECT_EQ(lines[0].text, "File does not exist at path or permission denied: " + path);
  }
  auto& registry = JavaClassRegistry::Global();
  // Zero handles show that the path is checked before any Java class is looked up.
  EXPECT_EQ(registry.HandlesCreated(kContentOpenerClass), 0);
  EXPECT_EQ(registry.HandlesCreated(kPlayerActivityClass), 0);
  EXPECT_TRUE(recorder_->Opened().empty());
}

TEST_F(OpenContentTest, FirstCall_CreatesBothHandles_LaterCallsReuseThem) {
  RecordPlugInCalls();
  auto file = Assets().Write("data/mods/farm.mcaddon", "farm");
  auto& registry = JavaClassRegistry::Global();

  Loading::Utilities::OpenFileAtPath(file.string());
  EXPECT_EQ(registry.HandlesCreated(kContentOpenerClass), 1);
  EXPECT_EQ(registry.HandlesCreated(kPlayerActivityClass), 1);
  EXPECT_EQ(registry.OpenHandles(kPlayerActivityClass), 0) << "the player class is released after the read";

  Loading::Utilities::OpenFileAtPath(file.string());
  EXPECT_EQ(registry.HandlesCreated(kContentOpenerClass), 1);
  EXPECT_EQ(registry.HandlesCreated(kPlayerActivityClass), 1);

  // Both calls arrived although no further handle was made, so the second went through the kept
  // ones.
  ASSERT_EQ(calls_.size(), 2u);
  for (const JavaArgs& args : calls_) {
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(std::get<JavaObject>(args[0]), JavaClassRegistry::DesktopActivity()) << "the activity comes first";
    EXPECT_EQ(std::get<std::string>(args[1]), file.string());
  }
}

// The handles and the stand-in classes belong to the engine that made them: an engine
// that ends takes them along (before any process-wide teardown could run), and the next
// one answers with its own.
TEST_F(OpenContentTest, HandlesAndStandIns_GoWithTheirEngine) {
  auto file = Assets().Write("data/mods/farm.mcaddon", "farm");
  // An optional lets the handle be made inside the inner engine's scope and still exist after that
  // engine has ended.
  std::optional<JavaClass> survivor;
  {
    platform::Engine inner;
    // Registers with the inner engine, so the outer one keeps its default plug-in.
    RecordPlugInCalls();
    Loading::Utilities::OpenFileAtPath(file.string());
    ASSERT_EQ(calls_.size(), 1u);
    survivor.emplace(kPlayerActivityClass);
  }
  EXPECT_THROW(survivor->GetStatic<JavaObject>("currentActivity"), JavaException) << "its engine is gone";
  survivor.reset();

  // Back on the outer engine: the path reaches recorder_ through the default plug-in, and calls_
  // stays at the one call from before.
  Loading::Utilities::OpenFileAtPath(file.string());
  EXPECT_EQ(calls_.size(), 1u) << "the ended engine's plug-in and handle are not reused";
  EXPECT_THAT(recorder_->Opened(), ElementsAre(file.string()));
  EXPECT_EQ(JavaClassRegistry::Global().HandlesCreated(kContentOpenerClass), 1);
}

TEST_F(OpenContentTest, DefaultPlugIn_HandsThePathToTheDesktopOpener) {
  auto file = Assets().Write("data/mods/farm mod.mcaddon", "farm");
  // Calls the wrapper directly, without the file check in OpenFileAtPath. The space in the name
  // must arrive unchanged.
  AndroidContentOpenerWrapper::OpenContent(file.string());
  EXPECT_THAT(recorder_->Opened(), ElementsAre(file.string()));
}

TEST_F(OpenContentTest, FailedActivityLookup_ReachesTheCaller_AndTheNextCallTriesAgain) {
  RecordPlugInCalls();
  int reads = 0;
  auto player = std::make_shared<StandInClass>();
  // The field is a function run at each read, which lets the first read fail and the second
  // succeed.
  player->staticFields["currentActivity"] = [&reads]() -> JavaValue {
    if (++reads == 1) throw JavaException("java.lang.IllegalStateException: no activity yet");
    return JavaClassRegistry::DesktopActivity();
  };
  JavaClassRegistry::Global().Register(kPlayerActivityClass, player);
  auto file = Assets().Write("data/farm.mcaddon", "farm");

  // The plug-in must not be called without an activity, so calls_ stays empty.
  EXPECT_THROW(AndroidContentOpenerWrapper::OpenContent(file.string()), JavaException);
  EXPECT_EQ(JavaClassRegistry::Global().OpenHandles(kPlayerActivityClass), 0) << "released also when the read fails";
  EXPECT_TRUE(calls_.empty());

  AndroidContentOpenerWrapper::OpenContent(file.string());
  // A second read proves that the failure was not remembered as a result.
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(OpenContentTest, MissingPlugIn_IsAnErrorForTheCaller) {
  // The file does exist, so the exception can come only from the missing class.
  JavaClassRegistry::Global().Unregister(kContentOpenerClass);
  auto file = Assets().Write("data/farm.mcaddon", "farm");
  EXPECT_THROW(AndroidContentOpenerWrapper::OpenContent(file.string()), JavaException);
}

}  // namespace
