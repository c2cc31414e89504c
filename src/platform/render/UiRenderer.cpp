#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

class UiRenderer::Painter final : public GraphicPainter {
 public:
  Painter(UiRenderer& renderer, const SDL_FRect& target, float scale)
      : renderer_(renderer), target_(target), scale_(scale) {}
  void Paint(const Image& image) override { renderer_.DrawImage(image, target_, scale_); }
  void Paint(const Text& label) override { renderer_.DrawText(label, target_, scale_); }

 private:
  UiRenderer& renderer_;
  const SDL_FRect& target_;
  float scale_;
};

UiRenderer::UiRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile)
    : renderer_(renderer), text_(renderer, fontFile) {}

UiRenderer::~UiRenderer() {
  for (auto& [id, entry] : textures_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* UiRenderer::TextureOf(const std::shared_ptr<const Picture>& picture) {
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
  textures_.emplace(picture->Id(), PictureTexture{picture, texture, frames_});
  return texture;
}

void UiRenderer::SweepTextures() {
  // A catalogue holds many more pictures than a screen shows: only what was drawn in the
  // last sweep's span keeps a texture, so their memory follows the screen, not the catalogue.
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

void UiRenderer::Draw(const std::vector<PlacedGraphic>& graphics, int width, int height) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const float scale = Screen::CanvasScale();
  // Whole-pixel edges: every backend then covers exactly the same pixels.
  auto toPixels = [scale, height](const Rect& r) {
    const float left = BoundedEdge(std::round(r.x * scale));
    const float top = BoundedEdge(std::round(static_cast<float>(height) - (r.y + r.height) * scale));
    const float right = BoundedEdge(std::round((r.x + r.width) * scale));
    const float bottom = BoundedEdge(std::round(static_cast<float>(height) - r.y * scale));
    return SDL_FRect{left, top, right - left, bottom - top};
  };
  bool clipping = false;
  SDL_Rect clip{};
  for (const PlacedGraphic& placed : graphics) {
    const SDL_FRect target = toPixels(placed.graphic->DrawRect(placed.rect));
    if (target.w <= 0 || target.h <= 0) continue;
    if (target.x >= static_cast<float>(width) || target.y >= static_cast<float>(height) || target.x + target.w <= 0 ||
        target.y + target.h <= 0)
      continue;
    if (placed.clipped) {
      const SDL_FRect area = toPixels(placed.clip);
      if (area.w <= 0 || area.h <= 0) continue;
      const SDL_Rect wanted{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
                            static_cast<int>(area.h)};
      if (!clipping || !SDL_RectEquals(&wanted, &clip)) {
        clip = wanted;
        SDL_RenderSetClipRect(renderer_, &clip);
        clipping = true;
      }
    } else if (clipping) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      clipping = false;
    }
    Painter painter(*this, target, scale);
    placed.graphic->PaintWith(painter);
  }
  if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
  if (++frames_ % kTextureIdleFrames == 0) SweepTextures();
}

void UiRenderer::DrawImage(const Image& image, const SDL_FRect& target, float scale) {
  const Color color = image.DrawColor();
  if (color.a <= 0) return;
  const auto& sprite = image.GetSprite();
  if (!sprite) {
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderFillRectF(renderer_, &target);
    return;
  }
  SDL_Texture* texture = TextureOf(sprite->GetPicture());
  if (!texture) return;
  Tint(texture, color);
  if (image.GetType() == ImageType::Tiled)
    DrawTiled(texture, image, target, scale);
  else
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

void UiRenderer::DrawTiled(SDL_Texture* texture, const Image& image, const SDL_FRect& target, float scale) {
  const Vec2 tile = image.TileSize();
  const float tileW = tile.x * scale;
  const float tileH = tile.y * scale;
  if (!(tileW > 0) || !(tileH > 0)) return;  // also not a number
  // Limited before the conversion: a tiny tile would give more than an int holds.
  const auto tiles = [](float length, float tileLength) {
    return static_cast<int>(std::min(std::ceil(length / tileLength), static_cast<float>(kMaxTilesPerAxis)));
  };
  const int columns = tiles(target.w, tileW);
  const int rows = tiles(target.h, tileH);
  const int texW = image.GetSprite()->Width();
  const int texH = image.GetSprite()->Height();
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
      SDL_RenderCopyF(renderer_, texture, &source, &dest);
    }
  }
}

void UiRenderer::DrawText(const Text& label, const SDL_FRect& target, float scale) {
  const Color color = label.DrawColor();
  if (color.a <= 0) return;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(label.GetFontSize()) * scale)));
  const int wrapWidth = label.IsWrapping() ? std::max(1, static_cast<int>(std::floor(target.w))) : 0;
  const int minPixelSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(label.GetMinFontSize()) * scale)));
  const TextRenderer::Box box{static_cast<int>(target.w), static_cast<int>(target.h), minPixelSize};
  const TextRenderer::Rendered* rendered = text_.Get(label, pixelSize, wrapWidth, box);
  if (!rendered) return;
  const auto w = static_cast<float>(rendered->width);
  const auto h = static_cast<float>(rendered->height);
  const int alignment = static_cast<int>(label.GetAlignment());
  const int column = alignment % 3;  // left, centre, right
  const int row = alignment / 3;     // upper, middle, lower
  float x = column == 0 ? target.x : column == 1 ? target.x + (target.w - w) / 2 : target.x + target.w - w;
  float y = row == 0 ? target.y : row == 1 ? target.y + (target.h - h) / 2 : target.y + target.h - h;
  // Whole pixels keep the glyphs sharp.
  SDL_FRect dest{std::round(x), std::round(y), w, h};
  Tint(rendered->texture, color);
  SDL_RenderCopyF(renderer_, rendered->texture, nullptr, &dest);
}

}  // namespace platform::render
