#pragma once
// SdlTextInput (inside platform/render only): a display's text services for text fields
// (TextInput): SDL's text entry, started and stopped with a field's editing and placed at
// it (the on-screen keyboard on a phone, the input method's window on the desktop), a
// window's clipboard, and text measured with the labels' font. A headless display keeps
// no clipboard of its own, so scripts and tests paste from the in-process one.
#include <SDL.h>

#include <functional>

#include "platform/ui/TextInput.h"

namespace platform::render {

class TextRenderer;

class SdlTextInput final : public TextInputBackend {
 public:
  // `window` answers the window now (null when headless); `labels` the text renderer now
  // (null when there is none). Both must stay callable while this object is set.
  SdlTextInput(std::function<SDL_Window*()> window, std::function<TextRenderer*()> labels);

  void StartEntry(const Rect& area) override;
  void StopEntry() override;
  std::optional<std::string> ReadClipboard() override;
  bool WriteClipboard(const std::string& text) override;
  std::optional<float> Measure(std::string_view text, int fontSize) override;

 private:
  std::function<SDL_Window*()> window_;
  std::function<TextRenderer*()> labels_;
};

}  // namespace platform::render
