#pragma once
// UiRenderer (inside platform/render only): draws the UI's graphics with an SDL renderer,
// the same way for a window and for the headless target. Picture textures are made on
// first use and kept while their picture lives and was drawn lately; label textures come
// from TextRenderer.
//
// On a target that keeps its pixels a frame may be drawn only where it differs from the
// last (DrawnFrame, DamageRegion): each damaged rectangle is cleared and every graphic that
// reaches into it drawn again, in order, cut to it. The result is the full frame's, pixel
// for pixel: SDL's software renderer scales a copy cut by a clip from a source rectangle
// rounded to the cut, so such a copy is scaled into a scratch target exactly as the full
// frame cuts it, and only the damaged part copied over.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/DamageRegion.h"
#include "platform/render/DrawnFrame.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/DrawOrder.h"

namespace platform {
class Image;
class Picture;
class Text;
}  // namespace platform

namespace platform::render {

class UiRenderer {
 public:
  // `frame` is the surface a headless renderer draws on (null for a window): labels are then
  // blended onto it directly (see CoverageBlend).
  UiRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, SDL_Surface* frame = nullptr);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  enum class Redraw {
    Everything,
    // Only where the frame differs from the last one drawn. The caller asks when it saw a
    // change; one that the draw list does not show redraws everything.
    Changes,
  };
  // Draws `graphics` (bottom first) on the current target of `width` x `height` pixels,
  // cleared first where it is drawn. Returns the pixels drawn (0 when nothing differed).
  std::int64_t Draw(const std::vector<PlacedGraphic>& graphics, int width, int height, Redraw redraw);
  // How many rectangles the last drawing cleared and drew (one for the whole frame).
  std::size_t LastRectCount() const noexcept { return lastRects_; }
  // Whether the last drawing showed a picture in place of a better one still to come.
  bool AwaitsPictures() const noexcept { return !waiting_.empty(); }

  TextRenderer& Labels() noexcept { return text_; }
  std::size_t TextureCount() const noexcept { return textures_.size(); }

 private:
  // Hands each graphic's own kind to DrawImage or DrawText.
  class Painter;
  // Hands each graphic's own kind to the bounds it may touch.
  class Measurer;
  // Keeps the picture textures of what is on screen from the sweep.
  class Toucher;
  // Where drawing may reach now: `clip`; and where the full frame would let it reach,
  // `whole` (the graphic's own clip and the screen).
  struct Cut {
    PixelRect clip;
    PixelRect whole;
  };
  struct TextPlacement {
    const TextRenderer::Rendered* rendered = nullptr;
    SDL_FRect dest{};
  };
  struct PictureTexture {
    std::weak_ptr<const Picture> picture;
    // A deferred sprite's picture is held by what draws it, and let go with the texture.
    std::shared_ptr<const Picture> shown;
    SDL_Texture* texture = nullptr;
    // The drawn frame that last used it: a picture off screen gives its texture back.
    std::uint64_t lastUsed = 0;
  };
  SDL_Texture* TextureOf(const std::shared_ptr<const Picture>& picture, bool hold);
  SDL_FRect ToPixels(const Rect& rect) const;
  // Where `placed` draws in pixels; empty when it draws nothing.
  SDL_FRect TargetOf(const PlacedGraphic& placed) const;
  PixelRect WholeClipOf(const PlacedGraphic& placed) const;
  PixelRect BoundsOf(const PlacedGraphic& placed);
  // Whether `placed` is a plain opaque colour over every pixel of the screen.
  bool CoversScreen(const PlacedGraphic& placed) const;
  void Paint(const PlacedGraphic& placed, const PixelRect& damage, bool everything);
  void SetClip(const PixelRect& clip, bool on);
  void DrawImage(const Image& image, const SDL_FRect& target);
  void DrawTiled(SDL_Texture* texture, const Picture& picture, const Image& image, const SDL_FRect& target);
  void DrawText(const Text& label, const SDL_FRect& target);
  void BlendText(const TextRenderer::Rendered& rendered, const SDL_FRect& dest, Color color);
  TextPlacement PlaceText(const Text& label, const SDL_FRect& target);
  // SDL_RenderCopyF, cut as the full frame would cut it (see the top).
  void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest);
  void CopyThroughScratch(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest);
  void SweepTextures(const std::vector<PlacedGraphic>& graphics);

  SDL_Renderer* renderer_;
  TextRenderer text_;
  std::unordered_map<std::uint64_t, PictureTexture> textures_;
  std::uint64_t frames_ = 0;
  // The graphic being painted (its place in the list drawn), and those that drew while a
  // better picture of theirs was decoding: their next frame draws them again.
  std::size_t painting_ = 0;
  std::vector<std::size_t> waiting_;
  // The frame being drawn: its size, canvas scale and cut.
  int width_ = 0;
  int height_ = 0;
  float scale_ = 1;
  Cut cut_{};
  bool cutting_ = false;  // drawing only damaged parts
  bool clipOn_ = false;
  PixelRect clip_{};
  // What was drawn last, at which size and scale; none until a whole frame was.
  DrawnFrame drawn_;
  DamageRegion damage_;
  int drawnWidth_ = 0;
  int drawnHeight_ = 0;
  float drawnScale_ = 0;
  std::size_t lastRects_ = 0;
  bool software_ = false;
  SDL_Surface* frame_ = nullptr;
  SDL_Texture* scratch_ = nullptr;
  int scratchWidth_ = 0;
  int scratchHeight_ = 0;
};

}  // namespace platform::render
