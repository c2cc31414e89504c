// Every label of every shipped scene, in every shipped theme, is readable on what is drawn
// behind it: a contrast of at least 4.5:1 (the WCAG AA level for normal text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HelpersFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "ui/ColorScheme.h"

using platform::Color;
using platform::Object;

namespace {

// Turns an sRGB channel from 0 to 1 into linear light, with a straight line near black and a power
// curve above it: 0.5 becomes about 0.214.
double Linear(float channel) {
  const double c = channel;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white has luminance 1 and black 0.
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// The lighter colour goes on top, so the order of the arguments does not matter: black and white
// give 1.05 / 0.05 = 21, equal colours give 1.
double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Takes `below` as opaque, whatever its alpha: white with alpha 0.75 over black gives 0.75 in each
// channel.
Color Over(Color top, Color below) {
  auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

Color Shown(const platform::Graphic& graphic) {
  const Color c = graphic.GetColor(), t = graphic.GetTint();
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

std::string Rgb(Color c) {
  auto byte = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 255))); };
  return "rgb(" + byte(c.r) + ", " + byte(c.g) + ", " + byte(c.b) + ")";
}

// Visits a parent before its children and siblings in order; the test relies on this as the
// drawing order.
void Walk(Object& object, const std::function<void(Object&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) Walk(*child, visit);
}

std::vector<std::string> Names(const std::filesystem::path& folder, const std::string& suffix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    // The strict comparison skips a file named just like the suffix, which would give an empty
    // name.
    if (file.size() > suffix.size() && file.ends_with(suffix)) names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  // Directory order is unspecified; sorting keeps runs and their messages alike.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

class ContrastTest : public HelpersTest {};

// What is behind a label is every plain-coloured image drawn before it whose rectangle holds
// the label's centre, blended in drawing order over the screen's black; a picture's pixels
// are not known, so an image with a sprite is not counted.
TEST_F(ContrastTest, EveryLabelOnWhatIsBehindIt_InEveryTheme_IsAtLeast4Point5To1) {
  const auto themes = Names(ShippedAssets() / "themes", ".json");
  const auto scenes = Names(ShippedAssets() / "scenes", ".scene.json");
  // These minimums, like the label count at the end, keep the test from passing because a folder
  // was empty or nothing was found.
  ASSERT_GE(themes.size(), 2u);
  ASSERT_GE(scenes.size(), 9u);
  int labels = 0;
  for (const std::string& theme : themes) {
    const ColorScheme scheme = ColorScheme::Load(ShippedAssets(), theme);
    for (const std::string& name : scenes) {
      platform::Scene& scene = Open(name, ShippedAssets());
      // Objects that start inactive are switched on, so their labels are checked too.
      for (const auto& root : scene.Roots()) Walk(*root, [](Object& object) { object.SetActive(true); });
      scheme.Apply(scene);
      std::vector<Object*> drawn;
      for (const auto& root : scene.Roots()) Walk(*root, [&](Object& object) { drawn.push_back(&object); });
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        auto* text = drawn[i]->GetComponent<platform::Text>();
        if (!text || text->GetText().empty()) continue;
        ++labels;
        const platform::Vec2 centre = platform::Layout::ScreenRect(*drawn[i]).Center();
        Color behind{0, 0, 0, 1};
        // Only objects earlier in the drawing order can lie behind label i.
        for (std::size_t j = 0; j < i; ++j) {
          auto* image = drawn[j]->GetComponent<platform::Image>();
          if (!image || image->GetSprite() || !platform::Layout::ScreenRect(*drawn[j]).Contains(centre)) continue;
          behind = Over(Shown(*image), behind);
        }
        // A translucent label mixes with its background, so the contrast is measured on the
        // blended colour.
        const Color label = Over(Shown(*text), behind);
        EXPECT_GE(Contrast(label, behind), 4.5)
            << theme << " theme: " << drawn[i]->Path() << " (\"" << text->GetText() << "\"): " << Rgb(label)
            << " on " << Rgb(behind);
      }
      // Removes the scene's objects and runs a frame before the next one opens, so they do not
      // pile up in the engine.
      for (const auto& root : scene.Roots()) root->Destroy();
      Engine().RunFrame();
    }
  }
  EXPECT_GE(labels, 40);
}
