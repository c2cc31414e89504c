#pragma once
// UiTest: an engine on the manual clock with an event system and a scene to build UI in by
// code, plus helpers that place objects with plain rectangles. The screen is 1280x720, so
// the canvas is exactly the 1920x1080 reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace testsupport {

// The test pictures and scenes of the UI and render tests.
inline std::filesystem::path UiAssets() { return std::filesystem::path(MODSHELF_SOURCE_DIR) / "tests/support/ui/assets"; }

// Places `object` with its lower-left corner at (x, y) of its parent, of size w x h.
inline platform::Object& Place(platform::Object& object, float x, float y, float w, float h) {
  platform::RectTransform rect = object.Rect();
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0, 0};
  rect.position = {x, y};
  rect.size = {w, h};
  object.SetRect(rect);
  return object;
}

// Stretches `object` over its whole parent.
inline platform::Object& Fill(platform::Object& object) {
  platform::RectTransform rect = object.Rect();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.position = {0, 0};
  rect.size = {0, 0};
  object.SetRect(rect);
  return object;
}

// A child of `parent` placed as Place does.
inline platform::Object& MakeChild(const std::string& name, platform::Object& parent, float x, float y, float w,
                                   float h) {
  return Place(platform::Object::Create(name, parent.GetScene(), &parent), x, y, w, h);
}

class UiTest : public EngineTest {
 protected:
  UiTest() { platform::Screen::SetSize(1280, 720); }
  ~UiTest() override { platform::Screen::SetSize(1280, 720); }

  platform::Scene& UiScene() { return scene_; }
  platform::Object& MakeCanvas(const std::string& name, int sortOrder = 0, platform::Scene* scene = nullptr) {
    auto& object = platform::Object::Create(name, scene ? *scene : scene_);
    object.AddComponent<platform::Canvas>().SetSortOrder(sortOrder);
    return object;
  }
  // A button with an image, counting its clicks.
  platform::Button& MakeButton(const std::string& name, platform::Object& parent, float x, float y, float w, float h,
                               int* clicks) {
    auto& object = MakeChild(name, parent, x, y, w, h);
    object.AddComponent<platform::Image>();
    auto& button = object.AddComponent<platform::Button>();
    if (clicks) button.onClick().AddListener([clicks] { ++*clicks; });
    return button;
  }
  void Tap(platform::Vec2 at) {
    events_.Press(at);
    events_.Release(at);
  }

  platform::Scene& scene_ = Engine().Scenes().CreateScene("Ui");
  platform::EventSystem events_{Engine()};
};

}  // namespace testsupport
