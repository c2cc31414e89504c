/*
 * Turns labels into cached textures or alpha coverage. Get compares a label's entry with what is
 * asked for now; on a difference it drops the old drawing, settles the size and text that fit, and
 * renders once. Fitting works by trial: Fits measures through Measure, and both the size search
 * and Cut halve their range with it. Fonts are opened per pixel size from one mapping of the file
 * and kept until destruction. An empty fontFile_ is the shared sign that no text can be drawn, and
 * Sweep removes entries whose labels are gone.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/FontLocator.h"
#include "platform/ui/Text.h"

namespace platform::render {
namespace {

// Only the horizontal part matters to SDL2_ttf here; the left alignments share the default.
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

constexpr const char* kEllipsis = "\u2026";

// Byte offsets where UTF-8 characters start, and the length at the end.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  // UTF-8 continuation bytes have the top bits 10 and are passed over. For "aé", the bytes 61 C3
  // A9, the result is 0, 1 and the end, 3.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// The smallest rectangle holding every pixel with some alpha; empty when there is none.
SDL_Rect InkOf(SDL_Surface* surface) {
  const Uint32 alpha = surface->format->Amask;
  // When alpha cannot be read, the whole surface counts as ink, so nothing visible is left out.
  if (surface->format->BytesPerPixel != 4 || alpha == 0) return {0, 0, surface->w, surface->h};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {0, 0, surface->w, surface->h};
  // The bounds start inside out, so the first inked row sets them all, and `right` stays -1 when
  // no row has ink.
  int left = surface->w;
  int right = -1;
  int top = surface->h;
  int bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    // A 32-bit surface's rows are 4-byte aligned.
    const auto* row = static_cast<const Uint32*>(static_cast<const void*>(
        static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch));
    int first = 0;
    while (first < surface->w && (row[first] & alpha) == 0) ++first;
    if (first == surface->w) continue;
    // This search needs no lower bound: the pixel at `first` has alpha and stops it.
    int last = surface->w - 1;
    while ((row[last] & alpha) == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (right < 0) return {};
  // Both edges are inclusive, hence the + 1: ink from column 3 to column 7 is 5 wide.
  return {left, top, right - left + 1, bottom - top + 1};
}

// The alpha of `surface` (32-bit, as SDL2_ttf draws) inside `ink`, row after row.
std::vector<std::uint8_t> CoverageOf(SDL_Surface* surface, const SDL_Rect& ink) {
  const Uint32 alpha = surface->format->Amask;
  if (surface->format->BytesPerPixel != 4 || alpha == 0 || ink.w <= 0 || ink.h <= 0) return {};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {};
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(ink.w) * static_cast<std::size_t>(ink.h));
  std::uint8_t* out = coverage.data();
  for (int y = ink.y; y < ink.y + ink.h; ++y) {
    // Rows are stepped by `pitch`, which may be more than the width in bytes; the output is packed
    // with no gaps.
    const auto* row = static_cast<const Uint32*>(static_cast<const void*>(
        static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch));
    for (int x = ink.x; x < ink.x + ink.w; ++x)
      *out++ = static_cast<std::uint8_t>((row[x] & alpha) >> surface->format->Ashift);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return coverage;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontFile, bool coverageOnly)
    : renderer_(renderer), coverageOnly_(coverageOnly) {
  if (TTF_Init() != 0) {
    log::Error(std::string("labels will not show: the font library did not start: ") + TTF_GetError());
    return;
  }
  // Set only after a successful TTF_Init, so that the destructor's TTF_Quit has a start to match.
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
  // Assigned last: each failure above leaves it empty, and HasFont and FontAt then answer that
  // there is no font.
  fontFile_ = file;
}

TextRenderer::~TextRenderer() {
  for (auto& [label, entry] : entries_) Release(entry);
  // Fonts close before TTF_Quit, and while fontBytes_ is still mapped, since members are destroyed
  // after this body.
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

// Opens each size once. Any failure clears fontFile_, which ends text at every size, cached ones
// included, and keeps the error to a single log line.
TTF_Font* TextRenderer::FontAt(int pixelSize) {
  if (fontFile_.empty()) return nullptr;
  auto found = fonts_.find(pixelSize);
  if (found != fonts_.end()) return found->second;
  if (fontBytes_.empty()) {
    try {
      fontBytes_ = ByteBuffer::MapFile(fontFile_);
    } catch (const std::system_error& error) {
      log::Error(std::string("labels will not show: ") + error.what());
      fontFile_.clear();
      return nullptr;
    }
    // SDL_RWFromConstMem takes its size as an int, so a larger file could not be passed whole.
    if (fontBytes_.empty() || fontBytes_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
      log::Error("labels will not show: the font file " + fontFile_.string() + " is empty or too large");
      fontFile_.clear();
      return nullptr;
    }
  }
  // The stream does not copy the bytes: fontBytes_ must stay mapped as long as any font opened
  // from it. The 1 below hands the stream to SDL2_ttf to close.
  SDL_RWops* source = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
  TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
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

// In coverage mode a text without ink, such as one of spaces only, has no coverage and so counts
// as not drawn.
bool TextRenderer::Drawn(const Rendered& rendered) const {
  return coverageOnly_ ? !rendered.coverage.empty() : rendered.texture != nullptr;
}

bool TextRenderer::Measure(int pixelSize, const std::string& text, int wrapWidth, TextAlignment alignment,
                           int& width, int& height) {
  TTF_Font* font = FontAt(pixelSize);
  if (!font) return false;
  // TTF_SizeUTF8 measures a single line, so text with line breaks goes straight to the wrapped
  // path.
  const bool breaks = text.find_first_of("\r\n") != std::string::npos;
  if (!breaks && TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return false;
  if (!breaks && (wrapWidth <= 0 || width <= wrapWidth)) {
    // One line: drawn wrapped, it is as wide as the wrap width unless it is aligned left.
    if (wrapWidth > 0 && WrappedAlign(alignment) != TTF_WRAPPED_ALIGN_LEFT) width = wrapWidth;
    return true;
  }
  // Wrapped text is measured the way it will be drawn.
  TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
  if (!surface) return false;
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return true;
}

bool TextRenderer::Fits(int pixelSize, const std::string& text, int wrapWidth, TextAlignment alignment,
                        const Box& box) {
  // No glyph is narrower than a quarter of the size nor a line lower than the size, so a text
  // of many more characters cannot fit; refusing it unmeasured keeps an endless text from
  // being drawn whole into a huge surface just to be measured.
  const double size = std::max(pixelSize, 1);
  // At size 10 a box of 100 x 20 gives 8 * 2000 / 100 + 64 = 224, so a text of 225 characters is
  // refused without measuring.
  const double room = 8.0 * box.width * box.height / (size * size) + 64;
  if (static_cast<double>(CharacterStarts(text).size() - 1) > room) return false;
  int width = 0;
  int height = 0;
  return Measure(pixelSize, text, wrapWidth, alignment, width, height) && width <= box.width && height <= box.height;
}

std::string TextRenderer::Cut(int pixelSize, const std::string& text, int wrapWidth, TextAlignment alignment,
                              const Box& box) {
  const std::vector<std::size_t> starts = CharacterStarts(text);
  // Cuts at a character's start, so no UTF-8 sequence is split, and drops trailing blanks so that
  // the ellipsis follows a visible character.
  auto shortened = [&](std::size_t characters) {
    std::string start = text.substr(0, starts[characters]);
    while (!start.empty() && (start.back() == ' ' || start.back() == '\n')) start.pop_back();
    return start + kEllipsis;
  };
  // The longest start that fits, by halving: a few measurements even for a long text.
  std::size_t low = 0;
  std::size_t high = starts.size() - 1;  // characters in the text; the whole text did not fit
  // Establishes what the search relies on: the start of length `low` fits and the one of length
  // `high` does not.
  if (!Fits(pixelSize, shortened(0), wrapWidth, alignment, box)) return "";
  // With 10 characters of which 6 fit, it tries 5, 7 and 6, then stops at low 6 and high 7.
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (Fits(pixelSize, shortened(middle), wrapWidth, alignment, box))
      low = middle;
    else
      high = middle;
  }
  return shortened(low);
}

int TextRenderer::DrawnPixelSize(const Text& label) const {
  const auto found = entries_.find(&label);
  // Entries are keyed by address, which a new label may reuse after an old one is gone; the weak
  // owner tells them apart.
  if (found == entries_.end() || found->second.owner.lock().get() != &label) return 0;
  return Drawn(found->second.rendered) ? found->second.rendered.pixelSize : 0;
}

// The pointer returned refers into the cache: it holds until this label is drawn anew or Sweep
// drops its entry.
const TextRenderer::Rendered* TextRenderer::Get(const Text& label, int pixelSize, int wrapWidth, Box box) {
  if (label.GetText().empty() || pixelSize < 1) return nullptr;
  const bool fitting = label.GetFit() != TextFit::Overflow;
  // A label that may overflow ignores its box, so clearing it keeps a mere resize from causing a
  // new drawing.
  if (!fitting) box = {};
  Entry& entry = entries_[&label];
  auto owner = entry.owner.lock();
  // Alignment and fit are not compared here, so a change to either is noticed only through
  // Revision().
  const bool same = owner.get() == &label && entry.revision == label.Revision() && entry.pixelSize == pixelSize &&
                    entry.wrapWidth == wrapWidth && entry.boxWidth == box.width && entry.boxHeight == box.height;
  // A matching entry with nothing drawn is a remembered failure: it answers null without trying
  // again.
  if (same) return Drawn(entry.rendered) ? &entry.rendered : nullptr;

  Release(entry);
  // The key is stored before any step that can fail, so the early returns below are remembered
  // too.
  entry.owner = label.weak_from_this();
  entry.revision = label.Revision();
  entry.pixelSize = pixelSize;
  entry.wrapWidth = wrapWidth;
  entry.boxWidth = box.width;
  entry.boxHeight = box.height;
  if (!FontAt(pixelSize)) return nullptr;

  std::string shown = label.GetText();
  const TextAlignment alignment = label.GetAlignment();
  int size = pixelSize;
  bool cut = false;
  if (fitting && !Fits(size, shown, wrapWidth, alignment, box)) {
    if (label.GetFit() == TextFit::Shrink) {
      // The largest size that fits, by halving between the smallest allowed and this one.
      int low = std::min(std::max(box.minPixelSize, 1), size);
      int high = size;
      if (Fits(low, shown, wrapWidth, alignment, box)) {
        // `low` fits and `high` does not. From 10 and 40, when 28 is the largest that fits, it
        // tries 25, 32, 28, 30 and 29 and ends at 28. Each size tried leaves its font open in
        // fonts_.
        while (high - low > 1) {
          const int middle = low + (high - low) / 2;
          if (Fits(middle, shown, wrapWidth, alignment, box))
            low = middle;
          else
            high = middle;
        }
        size = low;
      } else {
        // Even the smallest size is too large, so the text is cut at that size.
        size = low;
        cut = true;
      }
    } else {
      cut = true;
    }
    if (cut) shown = Cut(size, shown, wrapWidth, alignment, box);
    // Not even the ellipsis fits the box, so the label draws nothing.
    if (shown.empty()) return nullptr;
  }
  TTF_Font* font = FontAt(size);
  if (!font) return nullptr;
  ++renders_;
  // A font is shared by all labels of its size, so the alignment must be set before each
  // rendering.
  TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
  // Drawn white; the label's colour is laid over it when the texture is drawn.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
  if (!surface) return nullptr;
  const SDL_Rect ink = InkOf(surface);
  SDL_Texture* texture = coverageOnly_ ? nullptr : SDL_CreateTextureFromSurface(renderer_, surface);
  entry.rendered = {texture, coverageOnly_ ? CoverageOf(surface, ink) : std::vector<std::uint8_t>{}, surface->w,
                    surface->h, size, cut, ink};
  // The texture or the coverage holds its own copy of the pixels by now.
  SDL_FreeSurface(surface);
  if (!Drawn(entry.rendered)) return nullptr;
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return &entry.rendered;
}

// Goes by the label's lifetime alone: a living label keeps its drawing even when it is off screen.
// erase returns the next entry, so the loop advances itself only when it keeps one.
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
