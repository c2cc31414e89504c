#pragma once
// UiRenderer (inside platform/render only): draws the UI's graphics with an SDL renderer,
// the same way for a window and for the headless target. Picture textures are made on
// first use and kept while their picture lives and was drawn lately; label textures come
// from TextRenderer.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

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
  UiRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // Clears the target and draws `graphics` (bottom first) on a target of `width` x
  // `height` pixels.
  void Draw(const std::vector<PlacedGraphic>& graphics, int width, int height);

  TextRenderer& Labels() noexcept { return text_; }
  std::size_t TextureCount() const noexcept { return textures_.size(); }

 private:
  // Hands each graphic's own kind to DrawImage or DrawText.
  class Painter;
  struct PictureTexture {
    std::weak_ptr<const Picture> picture;
    SDL_Texture* texture = nullptr;
    // The drawn frame that last used it: a picture off screen gives its texture back.
    std::uint64_t lastUsed = 0;
  };
  SDL_Texture* TextureOf(const std::shared_ptr<const Picture>& picture);
  void DrawImage(const Image& image, const SDL_FRect& target, float scale);
  void DrawTiled(SDL_Texture* texture, const Image& image, const SDL_FRect& target, float scale);
  void DrawText(const Text& label, const SDL_FRect& target, float scale);
  void SweepTextures();

  SDL_Renderer* renderer_;
  TextRenderer text_;
  std::unordered_map<std::uint64_t, PictureTexture> textures_;
  std::uint64_t frames_ = 0;
};

}  // namespace platform::render
