// The shipped skins catalogue as the user sees it: every label in the user's language,
// every tagged element in the theme's colours, and a layout that neither clips nor leaves a
// blank band at 16:9 and at 4:3.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RecyclingGrid.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/ColorScheme.h"
#include "ui/HelpersFixture.h"
#include "ui/LocalizationText.h"

using platform::Object;
using platform::Rect;

namespace {

void ForEachObject(const Object& object, const std::function<void(const Object&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) ForEachObject(*child, visit);
}

class ShippedCatalogueTest : public HelpersTest {
 protected:
  ~ShippedCatalogueTest() override {
    platform::Localization::ClearCache();
    platform::Screen::SetSize(platform::Screen::kDefaultWidth, platform::Screen::kDefaultHeight);
  }
  platform::Scene& OpenCatalogue(const std::string& language) {
    UseTextsOf(ShippedAssets(), language);
    platform::Localization::ClearCache();
    Engine().Scenes().SetAssetsRoot(ShippedAssets());
    platform::Scene& scene = *Engine().Scenes().OpenNow("MainSkins", platform::LoadSceneMode::Single).Get();
    Engine().RunFrames(2);  // the entries start, the grid lays them out
    return scene;
  }
  // Scrolls the grid until the entry of skin `name` shows; its path below the scene.
  std::string Show(platform::Scene& scene, const std::string& name) {
    auto* grid = Find(scene, "Canvas/Scroll/Grid").GetComponent<platform::RecyclingGrid>();
    EXPECT_NE(grid->ShowPosition(grid->FindByName(name)), nullptr) << name;
    Engine().RunFrames(2);
    return "Canvas/Scroll/Grid/" + name;
  }
  static std::string TextOf(platform::Scene& scene, const std::string& path) {
    return Find(scene, path).GetComponent<platform::Text>()->GetText();
  }
};

TEST_F(ShippedCatalogueTest, EveryLabelIsLocalised_InEveryShippedLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* toMods;
    const char* downloaded;
    const char* mechanic;
  };
  for (const Case& c : {Case{"en", "Skins", "Mods", "Saved to your gallery", "Mechanic"},
                        Case{"de", "Skins", "Mods", "In deiner Galerie gespeichert", "Mechaniker"},
                        Case{"fr", "Skins", "Mods", "Enregistré dans ta galerie", "Mécanicien"},
                        Case{"es", "Skins", "Mods", "Guardado en tu galería", "Mecánico"},
                        Case{"pt-BR", "Skins", "Mods", "Salvo na sua galeria", "Mecânico"},
                        Case{"ru", "Скины", "Моды", "Сохранено в галерее", "Механик"}}) {
    SCOPED_TRACE(c.language);
    platform::Scene& scene = OpenCatalogue(c.language);
    EXPECT_EQ(TextOf(scene, "Canvas/Header/Title"), c.title);
    EXPECT_EQ(TextOf(scene, "Canvas/Header/ModsButton/Label"), c.toMods);
    // Hidden until a skin is saved: its text is the one its key gives when it shows.
    const auto* downloaded = Find(scene, Show(scene, "Mechanic") + "/Downloaded").GetComponent<LocalizationText>();
    EXPECT_EQ(platform::Localization::GetLocalizedString("translations", downloaded->Key()), c.downloaded);
    EXPECT_EQ(TextOf(scene, Show(scene, "Mechanic") + "/Button/Name"), c.mechanic);
    int labels = 0;
    for (const auto& root : scene.Roots())
      ForEachObject(*root, [&](const Object& object) {
        const auto* text = object.GetComponent<platform::Text>();
        if (!text) return;
        // The search row's value, chips and sort take their texts from the catalogue's tags
        // and the chosen sort (CatalogueFilter), each through the tables too.
        if (object.Path().find("/Canvas/Filter/") != std::string::npos) {
          EXPECT_EQ(text->GetText().find("[missing"), std::string::npos) << object.Path();
          return;
        }
        ++labels;
        // An entry's name comes from the document's name key, set by the entry as it binds
        // (a spare entry of the grid's pool shows none).
        if (object.Name() == "Name" && object.Parent() && object.Parent()->Name() == "Button") {
          if (object.ActiveInHierarchy()) {
            EXPECT_FALSE(text->GetText().empty()) << object.Path();
          }
          EXPECT_EQ(text->GetText().find("[missing"), std::string::npos) << object.Path();
          return;
        }
        const auto* localised = object.GetComponent<LocalizationText>();
        ASSERT_NE(localised, nullptr) << object.Path() << " is not localised";
        EXPECT_NE(text->GetText(), platform::Localization::MissingMarker("translations", localised->Key()))
            << object.Path();
      });
    EXPECT_EQ(labels, 3 + 30 + 30 + 1)
        << "the title, the button, the offline label, the entries' labels and names, and the empty state";
  }
}

TEST_F(ShippedCatalogueTest, EachShippedThemeColoursTheTaggedElements) {
  for (const char* theme : {"dark", "light"}) {
    SCOPED_TRACE(theme);
    const ColorScheme scheme = ColorScheme::Load(ShippedAssets(), theme);
    InstallColorScheme(Engine().Scenes(), scheme);
    platform::Scene& scene = OpenCatalogue("en");
    auto image = [&](const std::string& path) { return Find(scene, path).GetComponent<platform::Image>()->GetColor(); };
    auto text = [&](const std::string& path) { return Find(scene, path).GetComponent<platform::Text>()->GetColor(); };
    EXPECT_EQ(image("Canvas/Background"), scheme.ColorOf(ColorGroupType::Background));
    EXPECT_EQ(image("Canvas/Header"), scheme.ColorOf(ColorGroupType::Header));
    EXPECT_EQ(text("Canvas/Header/Title"), scheme.ColorOf(ColorGroupType::Text));
    EXPECT_EQ(image("Canvas/Header/ModsButton"), scheme.ColorOf(ColorGroupType::Navigation));
    // A light label on the dark navigation colour of the light theme, and the other way round.
    EXPECT_EQ(text("Canvas/Header/ModsButton/Label"), scheme.ColorOf(ColorGroupType::Background));
    EXPECT_EQ(image("Canvas/Scroll/Grid/Knight/Button"), scheme.ColorOf(ColorGroupType::Header));
    EXPECT_EQ(text("Canvas/Scroll/Grid/Knight/Downloaded"), scheme.ColorOf(ColorGroupType::Navigation));
  }
}

// At 4:3 the canvas is 1920 x 1440 reference units: the grid must take the extra height
// rather than leave it blank. In every entry the downloaded label sits below the icon.
TEST_F(ShippedCatalogueTest, TheGridFillsTheScreenBelowTheHeader_AndNoLabelCoversItsIcon) {
  struct Case {
    int width, height;
    float canvasHeight;
  };
  for (const Case& c : {Case{1920, 1080, 1080}, Case{1024, 768, 1440}, Case{1280, 720, 1080}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    platform::Screen::SetSize(c.width, c.height);
    platform::Scene& scene = OpenCatalogue("de");
    ASSERT_FLOAT_EQ(platform::Screen::CanvasSize().y, c.canvasHeight);
    const Rect header = platform::Layout::ScreenRect(Find(scene, "Canvas/Header"));
    const Rect scroll = platform::Layout::ScreenRect(Find(scene, "Canvas/Scroll"));
    EXPECT_LE(scroll.y + scroll.height, header.y) << "the grid runs under the header";
    EXPECT_GE(scroll.y, 0);
    EXPECT_LE(scroll.y, 40) << "a blank band below the grid";
    for (const char* entry : {"Astronaut", "Mechanic"}) {
      const std::string path = Show(scene, entry);
      const Rect icon = platform::Layout::ScreenRect(Find(scene, path + "/Button/Icon"));
      const Rect label = platform::Layout::ScreenRect(Find(scene, path + "/Downloaded"));
      const Rect tile = platform::Layout::ScreenRect(Find(scene, path));
      EXPECT_LE(label.y + label.height, icon.y) << entry;
      EXPECT_GE(label.y, tile.y) << entry;
      EXPECT_GE(label.x, tile.x) << entry;
      EXPECT_LE(label.x + label.width, tile.x + tile.width) << entry;
    }
  }
}

}  // namespace
