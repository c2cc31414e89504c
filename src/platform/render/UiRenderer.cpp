#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/CoverageBlend.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace platform::render {
namespace {

// More tiles than this per axis are not drawn: a tiny multiplier must not stall a frame.
constexpr int kMaxTilesPerAxis = 512;
// Drawn frames a picture texture outlives its last use, and how often they are swept.
constexpr std::uint64_t kTextureIdleFrames = 120;
// Pixel edges are kept within this, far beyond any screen, so that a huge or non-finite
// rect (a runaway layout, a hostile scene file) converts to whole pixels without overflow.
constexpr float kMaxPixelEdge = 1 << 24;

float BoundedEdge(float edge) { return std::isnan(edge) ? 0.0f : std::clamp(edge, -kMaxPixelEdge, kMaxPixelEdge); }

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

void Tint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

// Above this share of the screen, damage is drawn as a whole frame: one clear and one pass.
constexpr std::int64_t kWholeFramePercent = 50;

PixelRect ToPixelRect(const SDL_FRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// Whether a graphic is a colour with no picture, drawn opaque.
class OpaqueFill final : public GraphicPainter {
 public:
  void Paint(const Image& image) override { opaque_ = !image.GetSprite() && Channel(image.DrawColor().a) == 255; }
  void Paint(const Text&) override {}
  bool Opaque() const noexcept { return opaque_; }

 private:
  bool opaque_ = false;
};

}  // namespace

class UiRenderer::Painter final : public GraphicPainter {
 public:
  Painter(UiRenderer& renderer, const SDL_FRect& target) : renderer_(renderer), target_(target) {}
  void Paint(const Image& image) override { renderer_.DrawImage(image, target_); }
  void Paint(const Text& label) override { renderer_.DrawText(label, target_); }

 private:
  UiRenderer& renderer_;
  const SDL_FRect& target_;
};

class UiRenderer::Measurer final : public GraphicPainter {
 public:
  Measurer(UiRenderer& renderer, const SDL_FRect& target)
      : renderer_(renderer), target_(target), bounds_(ToPixelRect(target)) {}
  void Paint(const Image&) override {}
  // A label may run out of its rectangle (an invisible one draws nothing to measure).
  void Paint(const Text& label) override {
    if (label.DrawColor().a <= 0) return;
    const TextPlacement placed = renderer_.PlaceText(label, target_);
    if (placed.rendered) bounds_ = BoundingBox(bounds_, ToPixelRect(placed.dest));
  }
  const PixelRect& Bounds() const noexcept { return bounds_; }

 private:
  UiRenderer& renderer_;
  const SDL_FRect& target_;
  PixelRect bounds_;
};

class UiRenderer::Toucher final : public GraphicPainter {
 public:
  explicit Toucher(UiRenderer& renderer) : renderer_(renderer) {}
  void Paint(const Image& image) override {
    if (!image.GetSprite()) return;
    const auto picture = image.GetSprite()->ReadyPicture();
    if (!picture) return;
    auto found = renderer_.textures_.find(picture->Id());
    if (found != renderer_.textures_.end()) found->second.lastUsed = renderer_.frames_;
  }
  void Paint(const Text&) override {}

 private:
  UiRenderer& renderer_;
};

UiRenderer::UiRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, SDL_Surface* frame)
    : renderer_(renderer), text_(renderer, fontFile, frame != nullptr), frame_(frame) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

UiRenderer::~UiRenderer() {
  for (auto& [id, entry] : textures_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (scratch_) SDL_DestroyTexture(scratch_);
}

SDL_Texture* UiRenderer::TextureOf(const std::shared_ptr<const Picture>& picture, bool hold) {
  auto found = textures_.find(picture->Id());
  if (found != textures_.end()) {
    found->second.lastUsed = frames_;
    return found->second.texture;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->Width(), picture->Height());
  if (texture) {
    SDL_UpdateTexture(texture, nullptr, picture->Pixels().data(), picture->Width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  // A failure is kept too, so that it is not retried every frame.
  textures_.emplace(picture->Id(), PictureTexture{picture, hold ? picture : nullptr, texture, frames_});
  return texture;
}

void UiRenderer::SweepTextures(const std::vector<PlacedGraphic>& graphics) {
  // A catalogue holds many more pictures than a screen shows: only what was drawn in the
  // last sweep's span keeps a texture, so their memory follows the screen, not the catalogue.
  // What is on screen counts as drawn, though only damage around it was.
  Toucher toucher(*this);
  for (const PlacedGraphic& placed : graphics) placed.graphic->PaintWith(toucher);
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.picture.expired() || frames_ - it->second.lastUsed > kTextureIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  text_.Sweep();
}

// Whole-pixel edges: every backend then covers exactly the same pixels.
SDL_FRect UiRenderer::ToPixels(const Rect& r) const {
  const float left = BoundedEdge(std::round(r.x * scale_));
  const float top = BoundedEdge(std::round(static_cast<float>(height_) - (r.y + r.height) * scale_));
  const float right = BoundedEdge(std::round((r.x + r.width) * scale_));
  const float bottom = BoundedEdge(std::round(static_cast<float>(height_) - r.y * scale_));
  return SDL_FRect{left, top, right - left, bottom - top};
}

SDL_FRect UiRenderer::TargetOf(const PlacedGraphic& placed) const {
  const SDL_FRect target = ToPixels(placed.graphic->DrawRect(placed.rect));
  if (target.w <= 0 || target.h <= 0) return {};
  if (target.x >= static_cast<float>(width_) || target.y >= static_cast<float>(height_) || target.x + target.w <= 0 ||
      target.y + target.h <= 0)
    return {};
  return target;
}

PixelRect UiRenderer::WholeClipOf(const PlacedGraphic& placed) const {
  const PixelRect screen{0, 0, width_, height_};
  return placed.clipped ? Intersection(ToPixelRect(ToPixels(placed.clip)), screen) : screen;
}

PixelRect UiRenderer::BoundsOf(const PlacedGraphic& placed) {
  const SDL_FRect target = TargetOf(placed);
  if (target.w <= 0) return {};
  const PixelRect clip = WholeClipOf(placed);
  if (clip.Empty()) return {};
  Measurer measurer(*this, target);
  placed.graphic->PaintWith(measurer);
  return Intersection(measurer.Bounds(), clip);
}

bool UiRenderer::CoversScreen(const PlacedGraphic& placed) const {
  const SDL_FRect target = TargetOf(placed);
  if (target.x > 0 || target.y > 0 || target.x + target.w < static_cast<float>(width_) ||
      target.y + target.h < static_cast<float>(height_))
    return false;
  if (WholeClipOf(placed) != PixelRect{0, 0, width_, height_}) return false;
  OpaqueFill fill;
  placed.graphic->PaintWith(fill);
  return fill.Opaque();
}

void UiRenderer::SetClip(const PixelRect& clip, bool on) {
  if (on == clipOn_ && (!on || clip == clip_)) return;
  clipOn_ = on;
  clip_ = clip;
  if (on) {
    const SDL_Rect rect = ToSdl(clip);
    SDL_RenderSetClipRect(renderer_, &rect);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

void UiRenderer::Paint(const PlacedGraphic& placed, const PixelRect& damage, bool everything) {
  const SDL_FRect target = TargetOf(placed);
  if (target.w <= 0) return;
  if (placed.clipped) {
    const SDL_FRect area = ToPixels(placed.clip);
    if (area.w <= 0 || area.h <= 0) return;
  }
  cut_.whole = WholeClipOf(placed);
  // Wholly masked out (a grid's entry below its view): nothing to draw, no picture to decode.
  if (Intersection(ToPixelRect(target), cut_.whole).Empty()) return;
  if (everything) {
    // As it always was: a graphic's own clip only, the rest up to the target's edges.
    if (placed.clipped)
      SetClip(ToPixelRect(ToPixels(placed.clip)), true);
    else
      SetClip({}, false);
    cut_.clip = cut_.whole;
  } else {
    cut_.clip = Intersection(cut_.whole, damage);
    if (cut_.clip.Empty()) return;
    SetClip(cut_.clip, true);
  }
  Painter painter(*this, target);
  placed.graphic->PaintWith(painter);
}

std::int64_t UiRenderer::Draw(const std::vector<PlacedGraphic>& graphics, int width, int height, Redraw redraw) {
  width_ = width;
  height_ = height;
  scale_ = Screen::CanvasScale();
  const PixelRect screen{0, 0, width, height};
  bool everything = redraw == Redraw::Everything || width != drawnWidth_ || height != drawnHeight_ ||
                    scale_ != drawnScale_;
  if (everything) drawn_.Forget();
  for (std::size_t index : waiting_) drawn_.Invalidate(index);
  waiting_.clear();
  damage_.Clear();
  const bool differs =
      drawn_.Compare(graphics, [this](const PlacedGraphic& placed) { return BoundsOf(placed); }, damage_);
  if (!differs) everything = true;  // a change the list does not show
  if (!everything && damage_.Area() * 100 > screen.Area() * kWholeFramePercent) everything = true;
  drawn_.Commit();
  drawnWidth_ = width;
  drawnHeight_ = height;
  drawnScale_ = scale_;
  if (!everything && damage_.Empty()) {
    lastRects_ = 0;
    return 0;
  }
  cutting_ = !everything;
  clipOn_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  std::int64_t pixels = 0;
  if (everything) {
    // A background over the whole screen sets every pixel the clear would.
    if (graphics.empty() || !CoversScreen(graphics.front())) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (painting_ = 0; painting_ < graphics.size(); ++painting_) Paint(graphics[painting_], screen, true);
    pixels = screen.Area();
    lastRects_ = 1;
  } else {
    for (const PixelRect& rect : damage_.Rects()) {
      SetClip(rect, true);
      const SDL_Rect clear = ToSdl(rect);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderFillRect(renderer_, &clear);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      for (painting_ = 0; painting_ < graphics.size(); ++painting_)
        if (!Intersection(drawn_.BoundsAt(painting_), rect).Empty()) Paint(graphics[painting_], rect, false);
      pixels += rect.Area();
    }
    lastRects_ = damage_.Rects().size();
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  cutting_ = false;
  if (++frames_ % kTextureIdleFrames == 0) SweepTextures(graphics);
  return pixels;
}

void UiRenderer::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest) {
  if (cutting_ && software_) {
    int sourceW = 0;
    int sourceH = 0;
    if (source) {
      sourceW = source->w;
      sourceH = source->h;
    } else {
      SDL_QueryTexture(texture, nullptr, nullptr, &sourceW, &sourceH);
    }
    const bool scaled = sourceW != static_cast<int>(dest.w) || sourceH != static_cast<int>(dest.h);
    // Only a scaled copy that the damage cuts where the full frame would not is sampled
    // differently; unscaled copies and fills cut exactly.
    if (scaled && !Contains(cut_.clip, Intersection(ToPixelRect(dest), cut_.whole))) {
      CopyThroughScratch(texture, source, dest);
      return;
    }
  }
  SDL_RenderCopyF(renderer_, texture, source, &dest);
}

void UiRenderer::CopyThroughScratch(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest) {
  if (!scratch_ || scratchWidth_ != width_ || scratchHeight_ != height_) {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    scratchWidth_ = width_;
    scratchHeight_ = height_;
    if (scratch_) SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
  }
  SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
  if (!scratch_ || SDL_SetRenderTarget(renderer_, scratch_) != 0) {
    SDL_RenderCopyF(renderer_, texture, source, &dest);
    return;
  }
  // The software renderer blends a scaled copy as its scaled pixels copied over with the
  // texture's colour and blending: scale them alone, cut where the full frame cuts them,
  // then blend the damaged part unscaled, which cuts exactly.
  Uint8 r = 255;
  Uint8 g = 255;
  Uint8 b = 255;
  Uint8 a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_GetTextureBlendMode(texture, &blend);
  const SDL_Rect whole = ToSdl(cut_.whole);
  SDL_RenderSetClipRect(renderer_, &whole);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(renderer_, texture, source, &dest);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetRenderTarget(renderer_, frame);
  const SDL_Rect clip = ToSdl(cut_.clip);
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetTextureColorMod(scratch_, r, g, b);
  SDL_SetTextureAlphaMod(scratch_, a);
  SDL_SetTextureBlendMode(scratch_, blend);
  const SDL_Rect part = ToSdl(Intersection(Intersection(ToPixelRect(dest), cut_.whole), cut_.clip));
  SDL_RenderCopy(renderer_, scratch_, &part, &part);
}

void UiRenderer::DrawImage(const Image& image, const SDL_FRect& target) {
  const Color color = image.DrawColor();
  if (color.a <= 0) return;
  const auto& sprite = image.GetSprite();
  if (!sprite) {
    const Uint8 alpha = Channel(color.a);
    // An opaque colour blended comes out as itself, at several times the cost of a fill.
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
    SDL_RenderFillRectF(renderer_, &target);
    return;
  }
  // Tiles show the picture at its own size; a simple image decodes it as large as it draws.
  const bool tiled = image.GetType() == ImageType::Tiled;
  bool pending = false;
  const auto picture = tiled ? sprite->PictureToDraw(static_cast<float>(sprite->Width()),
                                                     static_cast<float>(sprite->Height()), &pending)
                             : sprite->PictureToDraw(target.w, target.h, &pending);
  if (pending) waiting_.push_back(painting_);
  // Nothing shows until the picture is decoded.
  if (!picture) return;
  SDL_Texture* texture = TextureOf(picture, sprite->IsDeferred());
  if (!texture) return;
  Tint(texture, color);
  if (tiled)
    DrawTiled(texture, *picture, image, target);
  else
    Copy(texture, nullptr, target);
}

void UiRenderer::DrawTiled(SDL_Texture* texture, const Picture& picture, const Image& image, const SDL_FRect& target) {
  const Vec2 tile = image.TileSize();
  const float tileW = tile.x * scale_;
  const float tileH = tile.y * scale_;
  if (!(tileW > 0) || !(tileH > 0)) return;  // also not a number
  // Limited before the conversion: a tiny tile would give more than an int holds.
  const auto tiles = [](float length, float tileLength) {
    return static_cast<int>(std::min(std::ceil(length / tileLength), static_cast<float>(kMaxTilesPerAxis)));
  };
  const int columns = tiles(target.w, tileW);
  const int rows = tiles(target.h, tileH);
  const int texW = picture.Width();
  const int texH = picture.Height();
  const float right = target.x + target.w;
  const float bottom = target.y + target.h;
  for (int row = 0; row < rows; ++row) {
    // Rows go up from the bottom edge; the top row is cut, keeping the tile's lower part.
    // Edges are whole pixels shared by neighbours, so no seam shows between tiles.
    const float lowEdge = std::round(bottom - static_cast<float>(row) * tileH);
    const float highEdge = std::round(std::max(target.y, bottom - static_cast<float>(row + 1) * tileH));
    const float visibleH = (bottom - static_cast<float>(row) * tileH) - std::max(target.y, bottom - static_cast<float>(row + 1) * tileH);
    if (lowEdge <= highEdge || visibleH <= 0) continue;
    const int srcH = std::clamp(static_cast<int>(std::lround(static_cast<float>(texH) * visibleH / tileH)), 1, texH);
    for (int column = 0; column < columns; ++column) {
      const float start = target.x + static_cast<float>(column) * tileW;
      const float end = std::min(right, start + tileW);
      const float leftEdge = std::round(start);
      const float rightEdge = std::round(end);
      if (rightEdge <= leftEdge) continue;
      const int srcW = std::clamp(static_cast<int>(std::lround(static_cast<float>(texW) * (end - start) / tileW)), 1, texW);
      SDL_Rect source{0, texH - srcH, srcW, srcH};
      SDL_FRect dest{leftEdge, highEdge, rightEdge - leftEdge, lowEdge - highEdge};
      Copy(texture, &source, dest);
    }
  }
}

UiRenderer::TextPlacement UiRenderer::PlaceText(const Text& label, const SDL_FRect& target) {
  const int pixelSize = TextRenderer::PixelSize(label.GetFontSize(), scale_);
  const int wrapWidth = label.IsWrapping() ? std::max(1, static_cast<int>(std::floor(target.w))) : 0;
  const int minPixelSize = TextRenderer::PixelSize(label.GetMinFontSize(), scale_);
  const TextRenderer::Box box{static_cast<int>(target.w), static_cast<int>(target.h), minPixelSize};
  const TextRenderer::Rendered* rendered = text_.Get(label, pixelSize, wrapWidth, box);
  if (!rendered) return {};
  const auto w = static_cast<float>(rendered->width);
  const auto h = static_cast<float>(rendered->height);
  const int alignment = static_cast<int>(label.GetAlignment());
  const int column = alignment % 3;  // left, centre, right
  const int row = alignment / 3;     // upper, middle, lower
  float x = column == 0 ? target.x : column == 1 ? target.x + (target.w - w) / 2 : target.x + target.w - w;
  float y = row == 0 ? target.y : row == 1 ? target.y + (target.h - h) / 2 : target.y + target.h - h;
  // Whole pixels keep the glyphs sharp.
  return {rendered, SDL_FRect{std::round(x), std::round(y), w, h}};
}

void UiRenderer::DrawText(const Text& label, const SDL_FRect& target) {
  const Color color = label.DrawColor();
  if (color.a <= 0) return;
  const TextPlacement placed = PlaceText(label, target);
  if (!placed.rendered) return;
  const SDL_Rect& ink = placed.rendered->ink;
  if (ink.w <= 0 || ink.h <= 0) return;
  const SDL_FRect dest{placed.dest.x + static_cast<float>(ink.x), placed.dest.y + static_cast<float>(ink.y),
                       static_cast<float>(ink.w), static_cast<float>(ink.h)};
  if (!placed.rendered->texture) {
    if (frame_) BlendText(*placed.rendered, dest, color);
    return;
  }
  Tint(placed.rendered->texture, color);
  Copy(placed.rendered->texture, &ink, dest);
}

void UiRenderer::BlendText(const TextRenderer::Rendered& rendered, const SDL_FRect& dest, Color color) {
  // What SDL has queued lands first, as it would before a copy of its own.
  SDL_RenderFlush(renderer_);
  SDL_Rect clip{0, 0, frame_->w, frame_->h};
  if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
  // SDL places an unscaled copy at its corner truncated toward zero.
  BlendCoverage(*frame_, clip, static_cast<int>(dest.x), static_cast<int>(dest.y),
                Coverage{rendered.coverage.data(), rendered.ink.w, rendered.ink.h},
                SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)});
}

}  // namespace platform::render
