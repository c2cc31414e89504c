/*
 * Checks the picture, image, text and control components, from sprite sizes and picture caching to
 * how scene data is validated and how widgets behave after destruction. Picture fields are tested
 * at two levels: directly through the field check with a stub that turns each problem into an
 * exception, and through a whole scene load, where the error must also name the place. The picture
 * cache is shared by the whole process, so the fixture empties it before each test; the counts of
 * decoded pictures depend on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/base/Errors.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/RegisterUiComponents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// A field check over a fixed assets folder that throws what it is told to fail with.
class StubCheck : public FieldCheck {
 public:
  explicit StubCheck(std::filesystem::path root) : root_(std::move(root)) {}
  // Throwing keeps the promise not to return, and lets a test read the reason from the exception
  // text.
  [[noreturn]] void Fail(const std::string& problem) const override { throw SceneFormatError(problem); }
  bool HasObject(std::string_view) const override { return false; }
  bool HasComponentType(std::string_view) const override { return false; }
  const std::filesystem::path& AssetsRoot() const override { return root_; }
  // The stub keeps no path, so its messages carry the bare problem. The scene load test below
  // covers the naming of object and field.
  void PushPath(std::string) override {}
  void PopPath() override {}

 private:
  std::filesystem::path root_;
};

SceneValue Path(const std::string& path) { return SceneValue::String(path); }

class WidgetsTest : public testsupport::UiTest {
 protected:
  WidgetsTest() { PictureCache::Global().Clear(); }
};

// World size is pixels divided by pixels per unit. The default density is 100, so 250 pixels make
// 2.5 units; at 50 they make 5, and the extents are half of that.
TEST_F(WidgetsTest, Sprite_BoundsAreWorldUnits) {
  auto picture = Picture::Solid(250, 40, 255, 0, 0);
  Sprite byDefault(picture);
  EXPECT_FLOAT_EQ(byDefault.Bounds().size.x, 2.5f);
  EXPECT_FLOAT_EQ(byDefault.Bounds().size.y, 0.4f);
  Sprite authored(picture, 50);
  EXPECT_FLOAT_EQ(authored.Bounds().size.x, 5);
  EXPECT_FLOAT_EQ(authored.Bounds().Extents().x, 2.5f);
}

TEST_F(WidgetsTest, Image_TileSizeFollowsPixelsPerUnitAndMultiplier) {
  auto& image = Object::Create("Stars", UiScene()).AddComponent<Image>();
  EXPECT_EQ(image.TileSize(), (Vec2{0, 0}));
  image.SetSprite(std::make_shared<Sprite>(Picture::Solid(50, 20, 1, 2, 3), 100));
  EXPECT_EQ(image.TileSize(), (Vec2{50, 20}));
  image.SetPixelsPerUnitMultiplier(2);
  EXPECT_EQ(image.TileSize(), (Vec2{25, 10}));
  // Sprite density and multiplier both shrink the tile: 50 pixels at twice the density of the
  // first sprite give 25, and the multiplier of 2, which survives the change of sprite, halves
  // that to 12.5.
  image.SetSprite(std::make_shared<Sprite>(Picture::Solid(50, 20, 1, 2, 3), 200));
  EXPECT_EQ(image.TileSize(), (Vec2{12.5f, 5}));
  image.SetPixelsPerUnitMultiplier(0);  // must not become endless tiles
  EXPECT_GT(image.TileSize().x, 0);
}

TEST_F(WidgetsTest, PictureCache_DecodesOnceAndSharesBetweenUses) {
  auto root = testsupport::UiAssets();
  auto first = PictureCache::Global().LoadSprite(root, "images/icon.png");
  // The detour through the parent folder must resolve to the same cache entry, so the very same
  // sprite comes back.
  auto again = PictureCache::Global().LoadSprite(root, "images/../images/icon.png");
  // Another density needs a sprite of its own, since its bounds differ (64 / 50 units), but the
  // decoded picture is shared. That is why the count stays at 1.
  auto denser = PictureCache::Global().LoadSprite(root, "images/icon.png", 50);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first->GetPicture(), denser->GetPicture());
  EXPECT_EQ(PictureCache::Global().PictureCount(), 1u);
  EXPECT_EQ(first->Width(), 64);
  EXPECT_EQ(first->Height(), 64);
  EXPECT_EQ(first->AssetPath(), "images/icon.png");
  EXPECT_FLOAT_EQ(denser->Bounds().size.x, 64.0f / 50);
}

TEST_F(WidgetsTest, PictureField_BadValuesFailWithTheReason) {
  struct Case {
    SceneValue value;
    std::string reason;
  };
  // Each reason is a fragment of the expected message, so wording around it may change without
  // breaking the test.
  std::vector<Case> cases;
  cases.push_back({Path("images/broken.png"), "broken.png does not decode"});
  cases.push_back({Path("images/missing.png"), "missing.png cannot be read"});
  cases.push_back({Path("../outside.png"), "leaves the assets folder"});
  cases.push_back({Path("/etc/passwd"), "must be relative"});
  cases.push_back({SceneValue::Integer(3), "expected a picture path"});
  cases.push_back({SceneValue::MakeObject({{"pixelsPerUnit", SceneValue::Number(10)}}), "needs a \"path\""});
  cases.push_back({SceneValue::MakeObject({{"path", Path("images/icon.png")}, {"pixelsPerUnit", SceneValue::Integer(0)}}),
                   "above 0"});
  cases.push_back({SceneValue::MakeObject({{"path", Path("images/icon.png")}, {"size", SceneValue::Integer(1)}}),
                   "unknown field"});
  StubCheck check(testsupport::UiAssets());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      FieldTraits<std::shared_ptr<Sprite>>::Check(c.value, check);
      // Reached only when the check accepts a bad value. The failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const SceneFormatError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

TEST_F(WidgetsTest, PictureField_GoodValuesDecodeDuringTheCheck) {
  StubCheck check(testsupport::UiAssets());
  auto authored = SceneValue::MakeObject({{"path", Path("images/knob.png")}, {"pixelsPerUnit", SceneValue::Integer(32)}});
  FieldTraits<std::shared_ptr<Sprite>>::Check(Path("images/checker.png"), check);
  FieldTraits<std::shared_ptr<Sprite>>::Check(authored, check);
  // A default-constructed value is accepted and decodes nothing, so the count below comes from the
  // two named pictures.
  FieldTraits<std::shared_ptr<Sprite>>::Check(SceneValue(), check);
  EXPECT_EQ(PictureCache::Global().PictureCount(), 2u);  // decoded by the check already
}

TEST_F(WidgetsTest, SceneWithUndecodablePicture_FailsNamingFileObjectAndField) {
  // The component types must be registered before the scene opens, or the load could not resolve
  // "Image" and would fail for a different reason than the picture.
  RegisterUiComponents();
  std::filesystem::create_directories(Assets().Path() / "images");
  std::filesystem::copy_file(testsupport::UiAssets() / "images/broken.png", Assets().Path() / "images/broken.png");
  WriteScene("Broken", R"({"objects": [{"id": "icon", "components": [{"type": "Image", "sprite": "images/broken.png"}]}]})");
  try {
    Engine().Scenes().OpenNow("Broken");
    FAIL() << "the scene loaded";
  } catch (const SceneFormatError& error) {
    // The message has to lead an author to the fault: scene file, object id, field name and reason
    // are all looked for.
    for (const char* part : {"Broken.scene.json", "\"icon\"", "sprite", "broken.png does not decode"})
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << part << " in " << error.what();
  }
}

TEST_F(WidgetsTest, DestroyedWidgetsRefuseUse) {
  auto& object = Object::Create("Doomed", UiScene());
  auto& image = object.AddComponent<Image>();
  auto& text = object.AddComponent<Text>();
  auto& button = object.AddComponent<Button>();
  auto& slider = object.AddComponent<Slider>();
  // These owners keep the components in memory after their object is destroyed. Without them the
  // references used below could dangle, and the test would touch freed memory instead of seeing
  // the exception.
  auto keep = std::vector<std::shared_ptr<Component>>{image.shared_from_this(), text.shared_from_this(),
                                                       button.shared_from_this(), slider.shared_from_this()};
  object.Destroy();
  // The calls below come after a full frame, so they meet widgets whose destruction has been
  // processed.
  Engine().RunFrame();
  const std::vector<std::pair<const char*, std::function<void()>>> uses = {
      {"Image::SetColor", [&] { image.SetColor({1, 0, 0, 1}); }},
      {"Image::SetSprite", [&] { image.SetSprite(nullptr); }},
      {"Text::SetText", [&] { text.SetText("late"); }},
      {"Button::SetInteractable", [&] { button.SetInteractable(false); }},
      {"Slider::SetValue", [&] { slider.SetValue(1); }},
  };
  for (const auto& [name, use] : uses) {
    SCOPED_TRACE(name);
    EXPECT_THROW(use(), MissingObject);
  }
}

TEST_F(WidgetsTest, Text_RevisionCountsOnlyRealChanges) {
  auto& text = Object::Create("Label", UiScene()).AddComponent<Text>();
  // Counting from the current revision keeps the test independent of what creating the component
  // did to it.
  auto start = text.Revision();
  text.SetText("Hello");
  text.SetText("Hello");
  text.SetColor({1, 0, 0, 1});  // colour is laid on when drawn: no new text drawing
  text.SetFontSize(48);
  text.SetFontSize(0);  // becomes 1
  EXPECT_EQ(text.GetFontSize(), 1);
  // The three steps are the first "Hello", size 48 and size 1; the repeated text and the colour
  // add none.
  EXPECT_EQ(text.Revision(), start + 3);
}

}  // namespace
