#pragma once
// TextRenderer (inside platform/render only): draws labels with SDL2_ttf to textures (or,
// for a headless frame, to their glyph coverage), once per change of a label's text, size,
// alignment or wrap width; colour is applied when they are drawn, so a colour change draws
// nothing anew. Labels that shrink or cut
// to fit are measured here, with the font, once per change of text or box.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/ByteBuffer.h"

namespace platform {
class Text;
enum class TextAlignment;
class Component;
}  // namespace platform

namespace platform::render {

// The pixel box a fitting label must stay inside, and the smallest size it may shrink to.
struct TextBox {
  int width = 0;
  int height = 0;
  int minPixelSize = 1;
};

class TextRenderer {
 public:
  // The pixel size a label of `fontSize` canvas units is drawn at on a canvas of `scale`.
  static int PixelSize(int fontSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  }

  struct Rendered {
    // A texture, or in coverage mode the inked part's alpha, `ink.w` bytes a row.
    SDL_Texture* texture = nullptr;
    std::vector<std::uint8_t> coverage;
    int width = 0;
    int height = 0;
    // The size it was drawn at, and whether its text was cut with an ellipsis.
    int pixelSize = 0;
    bool cut = false;
    // The part of the texture that is not wholly transparent: all that drawing needs to
    // blend, as a clear pixel blended leaves the frame as it was.
    SDL_Rect ink{};
  };
  using Box = TextBox;

  // Opens the font at `fontFile`, or the one fontconfig finds when it is empty. A font that
  // cannot be opened is reported once, in one line, and labels then draw nothing. In
  // `coverageOnly` mode (a headless frame, drawn by BlendCoverage) labels keep their glyph
  // coverage instead of a texture.
  TextRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, bool coverageOnly = false);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  // The texture of `label` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line
  // breaks); null for empty text, a missing font, or text that did not render.
  // A label that fits (see Text) stays inside `box`.
  const Rendered* Get(const Text& label, int pixelSize, int wrapWidth, Box box = {});
  // Drops the textures of labels that no longer exist.
  void Sweep();

  // The size of the texture `text` draws to at `pixelSize`, wrapped at `wrapWidth` pixels
  // (0: only at line breaks) with `alignment`; false when it cannot be measured.
  bool Measure(int pixelSize, const std::string& text, int wrapWidth, TextAlignment alignment, int& width,
               int& height);

  // The size in pixels `label` was last drawn at, after any shrinking to fit; 0 when it has
  // not been drawn.
  int DrawnPixelSize(const Text& label) const;

  bool HasFont() const noexcept { return !fontFile_.empty(); }
  // How many times text was drawn to a texture (tests and benchmarks watch it).
  std::uint64_t RenderCount() const noexcept { return renders_; }

 private:
  struct Entry {
    std::weak_ptr<const Component> owner;
    std::uint64_t revision = 0;
    int pixelSize = 0;
    int wrapWidth = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    Rendered rendered;
  };
  TTF_Font* FontAt(int pixelSize);
  bool Fits(int pixelSize, const std::string& text, int wrapWidth, TextAlignment alignment, const Box& box);
  // The longest start of `text` that, ended with an ellipsis, fits at `pixelSize` ("" when
  // not even the ellipsis does).
  std::string Cut(int pixelSize, const std::string& text, int wrapWidth, TextAlignment alignment, const Box& box);
  void Release(Entry& entry);
  bool Drawn(const Rendered& rendered) const;

  SDL_Renderer* renderer_;
  bool coverageOnly_;
  std::filesystem::path fontFile_;
  // The font file, mapped once: every size opens from it, so FreeType's many small reads of
  // its tables are memory reads instead of a seek and a read each, and only the pages it
  // reads are touched.
  ByteBuffer fontBytes_;
  bool ttfReady_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<const Text*, Entry> entries_;
  std::uint64_t renders_ = 0;
};

}  // namespace platform::render
