#include "platform/android/JavaClass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/android/JavaClassRegistry.h"
#include "platform/services/RecordingOpener.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform::android;
using platform::Opener;
using platform::RecordingOpener;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class JavaClassTest : public testsupport::EngineTest {
 protected:
  // Members are built before this body runs, so recorder_ already exists when it is installed.
  JavaClassTest() { Opener::Install(recorder_); }
  ~JavaClassTest() override {
    // The destructor body runs before recorder_ is destroyed, and it also undoes whatever a test
    // registered in the global registry.
    Opener::Install(nullptr);
    JavaClassRegistry::Global().RestoreDefaults();
  }
  std::shared_ptr<RecordingOpener> recorder_ = std::make_shared<RecordingOpener>();
};

TEST_F(JavaClassTest, PlayerActivity_HandedToThePlugIn_OpensThePath) {
  JavaClass player(kPlayerActivityClass);
  JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
  // The class handle is released first on purpose: the object read from it must stay usable on its
  // own.
  player.Dispose();
  ASSERT_FALSE(activity.IsNull());
  EXPECT_EQ(activity.ClassName(), kPlayerActivityClass);

  JavaClass opener(kContentOpenerClass);
  opener.CallStatic("OpenContent", activity, "/data/modshelf/farm mod.mcaddon");
  EXPECT_THAT(recorder_->Opened(), ElementsAre("/data/modshelf/farm mod.mcaddon"));
}

TEST_F(JavaClassTest, UnknownNames_AndWrongArguments_RaiseErrorsThatNameThem) {
  struct Case {
    std::function<void()> call;
    std::string named;
  };
  // Each row fails at a different step: class name, field name, field type, method name, argument
  // list, and last an activity that is null.
  const Case cases[] = {
      {[] { JavaClass missing("com.example.Missing"); }, "ClassNotFoundException: com.example.Missing"},
      {[] { JavaClass(kPlayerActivityClass).GetStatic<JavaObject>("nextActivity"); }, "\"nextActivity\""},
      {[] { JavaClass(kPlayerActivityClass).GetStatic<std::string>("currentActivity"); }, "holds Object"},
      {[] { JavaClass(kContentOpenerClass).CallStatic("CloseContent"); }, "\"CloseContent\""},
      {[] { JavaClass(kContentOpenerClass).CallStatic("OpenContent", "/path only"); }, "OpenContent(String)"},
      {[] { JavaClass(kContentOpenerClass).CallStatic("OpenContent", JavaObject(), "/p"); }, "no activity"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error; expected one naming " << c.named;
    } catch (const JavaException& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.named));
    }
  }
  EXPECT_TRUE(recorder_->Opened().empty());
}

TEST_F(JavaClassTest, Handles_AreCountedAndReleased_AndAReleasedHandleIsRefused) {
  auto& registry = JavaClassRegistry::Global();
  {
    JavaClass first(kPlayerActivityClass);
    JavaClass second(kPlayerActivityClass);
    EXPECT_EQ(registry.OpenHandles(kPlayerActivityClass), 2);
    first.Dispose();
    // The second Dispose must not count again: the two handles go down to 1, not to 0.
    first.Dispose();
    EXPECT_EQ(registry.OpenHandles(kPlayerActivityClass), 1);
    EXPECT_THROW(first.GetStatic<JavaObject>("currentActivity"), JavaException);
  }
  EXPECT_EQ(registry.OpenHandles(kPlayerActivityClass), 0);
  // Closing handles lowers the open count but not this one, which stays at 2.
  EXPECT_EQ(registry.HandlesCreated(kPlayerActivityClass), 2);
}

TEST_F(JavaClassTest, TestStandIns_ReplaceTheDefaults) {
  auto failing = std::make_shared<StandInClass>();
  // The field is a function run on reading, so the class still opens and the error comes only from
  // GetStatic.
  failing->staticFields["currentActivity"] = []() -> JavaValue { throw JavaException("no activity yet"); };
  JavaClassRegistry::Global().Register(kPlayerActivityClass, failing);
  JavaClass player(kPlayerActivityClass);
  EXPECT_THROW(player.GetStatic<JavaObject>("currentActivity"), JavaException);
}

}  // namespace
