#pragma once
// A UI test that plays driver scripts against a headless display: the scene is the test's,
// the commands are those the test adds to driver_. Screenshots stay where
// MODSHELF_KEEP_SHOTS says, to be looked at.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "UiFixture.h"
#include "automation/ScriptDriver.h"
#include "platform/base/Log.h"
#include "platform/render/Display.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RegisterUiComponents.h"

namespace testsupport {

// Logs "clicked NAME" for its object when a button's onClick calls its method.
class ClickLog : public platform::Component {
 public:
  void Log() { platform::log::Info("clicked " + GetObject().Name()); }
  static void DescribeFields(platform::FieldList<ClickLog>& f) { f.Method("Log", &ClickLog::Log); }
};

class ScriptedUiTest : public UiTest {
 protected:
  ScriptedUiTest() {
    platform::RegisterUiComponents();
    platform::ComponentRegistry::Global().Register<ClickLog>("ClickLog");
    if (const char* keep = std::getenv("MODSHELF_KEEP_SHOTS")) shotsFolder_ = keep;
  }
  ~ScriptedUiTest() override { display_.reset(); }

  // Opens the startup scene (written by the test) on a headless display of that size.
  void OpenOnDisplay(int width = 1920, int height = 1080) {
    Engine().OpenStartupScene();
    platform::DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    display_ = std::make_unique<platform::Display>(Engine(), options);
  }

  // Plays `script` (named `name` in messages) and answers the driver's exit code.
  int Run(const std::string& script, const char* name = "test.script") {
    if (!driver_.LoadText(script, name, errors_)) return ScriptDriver::kBadScript;
    ScriptContext context{Engine(), *display_, data_.Path(), data_.Path(), shotsFolder_.empty() ? shots_.Path() : shotsFolder_, out_};
    return driver_.Run(context, errors_);
  }
  std::string Errors() const { return errors_.str(); }
  // Component C of child `name` of the startup scene's first root.
  template <typename C>
  C& OfStartupChild(const char* name) {
    return *Engine().Scenes().GetSceneByName("Startup").RootObjects()[0]->FindChild(name)->template GetComponent<C>();
  }

  TempDir data_, shots_;
  std::filesystem::path shotsFolder_;
  std::unique_ptr<platform::Display> display_;
  ScriptDriver driver_;
  std::ostringstream out_, errors_;
};

}  // namespace testsupport
