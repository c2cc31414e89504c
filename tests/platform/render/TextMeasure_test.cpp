/*
 * Checks that TextRenderer::Measure and TextRenderer::Get agree on the width and height of a text,
 * across texts, font sizes, alignments and wrap widths. The unwrapped width is measured first and
 * then fed back as a wrap width, which puts the exact fit among the cases. The fixture supplies a
 * software renderer over a small surface.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Fitting a label decides on its measured size, and a text of one line is measured without
// being drawn: the measure must be the size the text draws to, whatever the alignment.
class TextMeasureTest : public testsupport::UiTest {
 protected:
  TextMeasureTest()
      : target_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr) {}
  // The renderer draws into the surface, so it has to go first. Either may be null if creation
  // failed, which the test reports through its first assertion.
  ~TextMeasureTest() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }

  SDL_Surface* target_;
  SDL_Renderer* renderer_;
};

TEST_F(TextMeasureTest, MeasureIsTheDrawnSizeForEveryWrapAndAlignment) {
  ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  render::TextRenderer text(renderer_, {});
  ASSERT_TRUE(text.HasFont());
  auto& canvas = MakeCanvas("Canvas");
  const std::string texts[] = {"modshelf", "Wird geladen \u2026", "\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0430",
                               " lead and trail ", "two\nlines", "a line that is long enough to wrap at the narrow width"};
  int index = 0;
  for (const std::string& shown : texts)
    for (int size : {9, 28, 100})
      for (TextAlignment alignment : {TextAlignment::UpperLeft, TextAlignment::MiddleCenter, TextAlignment::LowerRight}) {
        int lineWidth = 0, lineHeight = 0;
        ASSERT_TRUE(text.Measure(size, shown, 0, alignment, lineWidth, lineHeight));
        // A text 80 wide is tried at wraps 0, 60, 80, 81 and 2000: broken, fitting exactly and
        // fitting with one to spare.
        for (int wrap : {0, 60, lineWidth, lineWidth + 1, 2000}) {
          // A new label for each step, numbered by index, so that no Get sees a label drawn
          // earlier at another wrap.
          auto& label = testsupport::MakeChild("Label" + std::to_string(index++), canvas, 0, 0, 100, 100)
                            .AddComponent<Text>();
          label.SetText(shown);
          label.SetAlignment(alignment);
          const render::TextRenderer::Rendered* drawn = text.Get(label, size, wrap);
          ASSERT_NE(drawn, nullptr);
          int width = 0, height = 0;
          ASSERT_TRUE(text.Measure(size, shown, wrap, alignment, width, height));
          EXPECT_EQ(width, drawn->width) << '"' << shown << "\" size " << size << " wrap " << wrap;
          EXPECT_EQ(height, drawn->height) << '"' << shown << "\" size " << size << " wrap " << wrap;
        }
      }
}

}  // namespace
