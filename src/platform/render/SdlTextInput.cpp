/*
 * Connects text fields to SDL's text entry, clipboard and the label font. The window and the text
 * renderer are asked for anew at each use, so either may appear or go away between calls; without
 * them the clipboard and measuring calls report that they have no answer.
 */
#include "platform/render/SdlTextInput.h"

#include <cmath>
#include <string>

#include "platform/render/TextRenderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace platform::render {

SdlTextInput::SdlTextInput(std::function<SDL_Window*()> window, std::function<TextRenderer*()> labels)
    : window_(std::move(window)), labels_(std::move(labels)) {}

// Canvas y runs upward, so the field's top edge is y + height, while SDL's rectangle starts at its
// top left.
void SdlTextInput::StartEntry(const Rect& area) {
  // The area in window coordinates, which may be points while the screen counts pixels.
  const Vec2 topLeft = Screen::CanvasToPixel({area.x, area.y + area.height});
  const float scale = Screen::CanvasScale();
  float toWindow = 1;
  if (SDL_Window* window = window_()) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // A window 800 points wide over a 1600-pixel screen gives 0.5, so pixel 300 becomes point 150.
    // The same factor serves both axes.
    if (Screen::Width() > 0 && windowWidth > 0) toWindow = static_cast<float>(windowWidth) / static_cast<float>(Screen::Width());
  }
  SDL_Rect rect{static_cast<int>(std::lround(topLeft.x * toWindow)), static_cast<int>(std::lround(topLeft.y * toWindow)),
                static_cast<int>(std::lround(area.width * scale * toWindow)),
                static_cast<int>(std::lround(area.height * scale * toWindow))};
  SDL_SetTextInputRect(&rect);
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void SdlTextInput::StopEntry() { SDL_StopTextInput(); }

std::optional<std::string> SdlTextInput::ReadClipboard() {
  // No window gives nullopt, while a window whose clipboard yields no text gives an empty string;
  // callers can tell the two apart.
  if (!window_()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  if (!text) return std::string();
  std::string copy(text);
  SDL_free(text);
  return copy;
}

bool SdlTextInput::WriteClipboard(const std::string& text) {
  return window_() && SDL_SetClipboardText(text.c_str()) == 0;
}

std::optional<float> SdlTextInput::Measure(std::string_view text, int fontSize) {
  TextRenderer* labels = labels_();
  if (!labels || !labels->HasFont()) return std::nullopt;
  // At the pixel size the label is drawn at, so the caret lands where its glyphs end.
  const float scale = Screen::CanvasScale();
  const int pixelSize = TextRenderer::PixelSize(fontSize, scale);
  int width = 0;
  int height = 0;
  if (!labels->Measure(pixelSize, std::string(text), 0, TextAlignment::MiddleLeft, width, height)) return std::nullopt;
  // Back to canvas units: 90 pixels at scale 1.5 are 60.
  return static_cast<float>(width) / scale;
}

}  // namespace platform::render
