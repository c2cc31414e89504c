#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "Shot.h"
#include "UiFixture.h"
#include "platform/render/Display.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

using namespace platform;
using testsupport::MakeChild;
using testsupport::Near;
using testsupport::Rgb;
using testsupport::Shot;

namespace {

constexpr Rgb kBlack{0, 0, 0};

// The pixel bounds (canvas units) of what differs from black inside `area`, or an empty
// rect when nothing does.
Rect InkBounds(const Shot& shot, Rect area) {
  Vec2 a = Screen::CanvasToPixel({area.x, area.y + area.height});
  Vec2 b = Screen::CanvasToPixel({area.x + area.width, area.y});
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(shot.Pixels().Height(), static_cast<int>(b.y)); ++y)
    for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(shot.Pixels().Width(), static_cast<int>(b.x)); ++x) {
      Rgb c = shot.At(x, y);
      if (c.r + c.g + c.b > 60) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
  if (right < 0) return {};
  Vec2 low = Screen::PixelToCanvas({static_cast<float>(left), static_cast<float>(bottom)});
  Vec2 high = Screen::PixelToCanvas({static_cast<float>(right), static_cast<float>(top)});
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Non-black pixels of the screen outside `inner` (canvas units), leaving out the one pixel
// at each edge that rounding to whole pixels may give either side.
int InkOutside(const Shot& shot, Rect inner) {
  const float pixel = 1 / Screen::CanvasScale();
  inner = {inner.x - pixel, inner.y - pixel, inner.width + 2 * pixel, inner.height + 2 * pixel};
  const Vec2 canvas = Screen::CanvasSize();
  return shot.CountDifferent({0, 0, inner.x, canvas.y}, kBlack) +
         shot.CountDifferent({inner.x + inner.width, 0, canvas.x - inner.x - inner.width, canvas.y}, kBlack) +
         shot.CountDifferent({inner.x, 0, inner.width, inner.y}, kBlack) +
         shot.CountDifferent({inner.x, inner.y + inner.height, inner.width, canvas.y - inner.y - inner.height}, kBlack);
}

class FitAndClipTest : public testsupport::UiTest {
 protected:
  FitAndClipTest() {
    DisplayOptions options;
    options.headless = true;
    options.vsync = false;
    display_ = std::make_unique<Display>(Engine(), options);
    canvas_ = &MakeCanvas("Canvas");
  }
  ~FitAndClipTest() override { display_.reset(); }
  Shot Take(const std::string& name) {
    Engine().RunFrame();
    auto file = Assets().Path() / name;
    display_->Screenshot(file);
    return Shot(file);
  }

  std::unique_ptr<Display> display_;
  Object* canvas_ = nullptr;
};

TEST_F(FitAndClipTest, MaskClipsPicturesTiledPicturesAndLabelsAtItsEdge) {
  const Rect mask{400, 300, 600, 400};
  auto& masked = MakeChild("Mask", *canvas_, mask.x, mask.y, mask.width, mask.height);
  auto& clip = masked.AddComponent<RectMask>();
  // A plain picture over the left edge, a tiled one over the top, a label over the right.
  MakeChild("Plain", masked, -100, 50, 300, 100).AddComponent<Image>().SetColor({1, 1, 1, 1});
  auto& tiled = MakeChild("Tiled", masked, 200, 300, 200, 200).AddComponent<Image>();
  tiled.SetSprite(PictureCache::Global().LoadSprite(testsupport::UiAssets(), "images/checker.png"));
  tiled.SetType(ImageType::Tiled);
  auto& label = MakeChild("Label", masked, 420, 150, 400, 100).AddComponent<Text>();
  label.SetText("Cut at the edge");
  label.SetFontSize(60);
  label.SetWrapping(false);
  label.SetAlignment(TextAlignment::MiddleLeft);

  Shot clipped = Take("clipped.png");
  EXPECT_EQ(InkOutside(clipped, mask), 0);
  EXPECT_TRUE(Near(clipped.AtCanvas(410, 400), {255, 255, 255}));  // the plain picture's visible part
  EXPECT_GT(clipped.CountDifferent({600, 600, 200, 100}, kBlack), 1000);  // tiles below the top edge
  EXPECT_GT(clipped.CountDifferent({820, 450, 180, 100}, kBlack), 200);   // glyphs left of the right edge

  clip.SetEnabled(false);  // the same scene unclipped runs over all three edges
  Shot unclipped = Take("unclipped.png");
  EXPECT_GT(unclipped.CountDifferent({300, 350, 100, 100}, kBlack), 1000);
  EXPECT_GT(unclipped.CountDifferent({600, 700, 200, 100}, kBlack), 1000);
  EXPECT_GT(unclipped.CountDifferent({1000, 450, 220, 100}, kBlack), 200);
}

TEST_F(FitAndClipTest, LongLabelsShrinkOrEndInAnEllipsisWithoutLeavingTheirRect) {
  const Rect box{300, 500, 420, 90};
  struct Case {
    const char* name;
    const char* text;
  };
  const Case texts[] = {
      {"short English", "Lumber"},
      {"long German", "Holzfällerwerkzeugerweiterungspaket für Fortgeschrittene"},
      {"long Russian", "Расширенный набор инструментов лесоруба для опытных строителей"},
      {"very long, many lines", "Sehr lange Beschreibung\nmit Zeilenumbruch\nund noch einer Zeile\nund noch einer"},
      {"endless", nullptr},
  };
  std::string endless;
  while (endless.size() < 200000) endless += "Строитель Holzfäller ";
  for (const Case& c : texts)
    for (TextFit fit : {TextFit::Shrink, TextFit::Ellipsis})
      for (bool wrap : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (fit == TextFit::Shrink ? ", shrink" : ", ellipsis") +
                     (wrap ? ", wrapping" : ", one line"));
        auto& object = MakeChild("Label", *canvas_, box.x, box.y, box.width, box.height);
        auto& label = object.AddComponent<Text>();
        label.SetText(c.text ? c.text : endless);
        label.SetFontSize(40);
        label.SetMinFontSize(20);
        label.SetWrapping(wrap);
        label.SetFit(fit);
        Shot shot = Take("label.png");
        EXPECT_EQ(InkOutside(shot, box), 0);
        Rect ink = InkBounds(shot, box);
        EXPECT_GT(ink.width, 40);  // something readable is drawn
        object.Destroy();
        Engine().RunFrame();
      }
}

TEST_F(FitAndClipTest, ShrinkLowersTheSizeAndEllipsisKeepsItAndFillsTheWidth) {
  const Rect box{300, 500, 420, 90};
  // No descenders, so a cut keeps the glyphs' full height.
  const std::string german = "Holzfäller Holzfäller Holzfäller Holzfäller";
  auto draw = [&](TextFit fit, const std::string& text) {
    auto& object = MakeChild("Label", *canvas_, box.x, box.y, box.width, box.height);
    auto& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(40);
    label.SetMinFontSize(10);
    label.SetWrapping(false);
    label.SetFit(fit);
    Shot shot = Take("label.png");
    Rect ink = InkBounds(shot, {0, 0, 1920, 1080});
    int outside = InkOutside(shot, box);
    object.Destroy();
    Engine().RunFrame();
    return std::pair{ink, outside};
  };
  auto [overflow, overflowOutside] = draw(TextFit::Overflow, german);
  auto [shrunk, shrunkOutside] = draw(TextFit::Shrink, german);
  auto [cut, cutOutside] = draw(TextFit::Ellipsis, german);
  auto [small, smallOutside] = draw(TextFit::Shrink, "Lumber");
  auto [plain, plainOutside] = draw(TextFit::Overflow, "Lumber");
  EXPECT_GT(overflowOutside, 0);  // the measure sees a label that runs out
  EXPECT_GT(overflow.width, box.width);
  EXPECT_EQ(shrunkOutside, 0);
  EXPECT_EQ(cutOutside, 0);
  EXPECT_LT(shrunk.height, cut.height * 0.9f);   // smaller glyphs
  EXPECT_GT(cut.width, box.width * 0.85f);        // cut at the last glyph that fits, not far before
  EXPECT_NEAR(cut.height, overflow.height, 2);    // at its own size
  EXPECT_EQ(small, plain);                        // a label that fits is left as it is
}

TEST_F(FitAndClipTest, PreserveAspectFitsTheWholePictureCentred) {
  struct Case {
    const char* name;
    int width, height;  // of the picture
    Vec2 inside, outside;  // canvas points in a 600 x 600 rect at (300, 300)
  };
  for (const Case& c : {Case{"wide", 200, 100, {600, 600}, {600, 400}}, Case{"tall", 100, 400, {600, 600}, {400, 600}}}) {
    SCOPED_TRACE(c.name);
    auto& object = MakeChild("Picture", *canvas_, 300, 300, 600, 600);
    auto& image = object.AddComponent<Image>();
    image.SetSprite(std::make_shared<Sprite>(Picture::Solid(c.width, c.height, 250, 20, 20)));
    Shot stretched = Take("stretched.png");
    EXPECT_TRUE(Near(stretched.AtCanvas(c.outside.x, c.outside.y), {250, 20, 20}));
    image.SetPreserveAspect(true);
    Shot kept = Take("kept.png");
    EXPECT_TRUE(Near(kept.AtCanvas(c.inside.x, c.inside.y), {250, 20, 20}));
    EXPECT_TRUE(Near(kept.AtCanvas(c.outside.x, c.outside.y), kBlack));
    Rect ink = InkBounds(kept, {300, 300, 600, 600});
    EXPECT_NEAR(ink.width / ink.height, static_cast<float>(c.width) / static_cast<float>(c.height), 0.02f);
    EXPECT_NEAR(ink.Center().x, 600, 2);
    EXPECT_NEAR(ink.Center().y, 600, 2);
    object.Destroy();
    Engine().RunFrame();
  }
}

}  // namespace

// Rects far beyond any screen (a runaway layout, a hostile scene file) once reached an
// integer conversion that cannot hold them; the sanitizer build checks float casts.
TEST_F(FitAndClipTest, HugeAndNonFiniteRectsDrawWithoutOverflowAndLeaveTheRestIntact) {
  const float huge = 1e30f;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Rect rect;
  };
  const Case cases[] = {
      {"huge", {-huge, -huge, 2 * huge, 2 * huge}},
      {"huge to the right", {100, 100, huge, 200}},
      {"far away", {huge, huge, 100, 100}},
      {"infinite", {-inf, -inf, inf, inf}},
      {"not a number", {nan, nan, nan, nan}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Under a huge mask: a plain picture, a tiled one with a tiny multiplier, a label.
    auto& masked = MakeChild("Mask", *canvas_, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    masked.AddComponent<RectMask>();
    MakeChild("Plain", masked, c.rect.x, c.rect.y, c.rect.width, c.rect.height)
        .AddComponent<Image>()
        .SetColor({1, 1, 1, 1});
    auto& tiled = MakeChild("Tiled", masked, c.rect.x, c.rect.y, c.rect.width, c.rect.height).AddComponent<Image>();
    tiled.SetSprite(PictureCache::Global().LoadSprite(testsupport::UiAssets(), "images/checker.png"));
    tiled.SetType(ImageType::Tiled);
    tiled.SetPixelsPerUnitMultiplier(1e-20f);
    auto& label = MakeChild("Label", masked, c.rect.x, c.rect.y, c.rect.width, c.rect.height).AddComponent<Text>();
    label.SetText("Far away");
    // A sane picture beside them is still drawn where it belongs.
    auto& beside = MakeChild("Beside", *canvas_, 1600, 800, 100, 100);
    beside.AddComponent<Image>().SetColor({1, 0, 0, 1});
    Shot shot = Take("huge.png");
    EXPECT_TRUE(Near(shot.AtCanvas(1650, 850), {255, 0, 0}));
    masked.Destroy();
    beside.Destroy();
    Engine().RunFrame();
  }
}
