#include "platform/render/TextRenderer.h"

#include <system_error>

#include "platform/core/Log.h"
#include "platform/render/FontLocator.h"
#include "platform/ui/Text.h"

namespace platform::render {
namespace {

int WrappedAlign(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::UpperCenter:
    case TextAlignment::MiddleCenter:
    case TextAlignment::LowerCenter: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
  }
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    log::Error(std::string("labels will not show: the font library did not start: ") + TTF_GetError());
    return;
  }
  ttfReady_ = true;
  std::filesystem::path file = fontFile.empty() ? FontLocator::Find() : fontFile;
  std::error_code error;
  if (file.empty()) {
    log::Error(std::string("labels will not show: fontconfig found no font for \"") + FontLocator::kFamily +
               "\" (install fonts-dejavu-core)");
    return;
  }
  if (!std::filesystem::is_regular_file(file, error)) {
    log::Error("labels will not show: the font file " + file.string() + " does not exist");
    return;
  }
  fontFile_ = file;
}

TextRenderer::~TextRenderer() {
  for (auto& [label, entry] : entries_) Release(entry);
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextRenderer::FontAt(int pixelSize) {
  if (fontFile_.empty()) return nullptr;
  auto found = fonts_.find(pixelSize);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) {
    log::Error("labels will not show: the font file " + fontFile_.string() + " does not open: " + TTF_GetError());
    fontFile_.clear();
    return nullptr;
  }
  fonts_.emplace(pixelSize, font);
  return font;
}

void TextRenderer::Release(Entry& entry) {
  if (entry.rendered.texture) SDL_DestroyTexture(entry.rendered.texture);
  entry.rendered = {};
}

const TextRenderer::Rendered* TextRenderer::Get(const Text& label, int pixelSize, int wrapWidth) {
  if (label.GetText().empty() || pixelSize < 1) return nullptr;
  Entry& entry = entries_[&label];
  auto owner = entry.owner.lock();
  const bool same = owner.get() == &label && entry.revision == label.Revision() && entry.pixelSize == pixelSize &&
                    entry.wrapWidth == wrapWidth;
  if (same) return entry.rendered.texture ? &entry.rendered : nullptr;

  Release(entry);
  entry.owner = label.weak_from_this();
  entry.revision = label.Revision();
  entry.pixelSize = pixelSize;
  entry.wrapWidth = wrapWidth;
  TTF_Font* font = FontAt(pixelSize);
  if (!font) return nullptr;
  ++renders_;
  TTF_SetFontWrappedAlign(font, WrappedAlign(label.GetAlignment()));
  // Drawn white; the label's colour is laid over it when the texture is drawn.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, label.GetText().c_str(), SDL_Color{255, 255, 255, 255},
                                     static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.rendered = {texture, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return &entry.rendered;
}

void TextRenderer::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::render
