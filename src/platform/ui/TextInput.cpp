/*
 * Forwards each request to the display backend while one is set and otherwise answers from state
 * kept here. The entry flag and area are recorded before the backend hears of them, so entry begun
 * without a backend is replayed to one that is set later.
 */
#include "platform/ui/TextInput.h"

#include <memory>

#include "platform/base/Errors.h"
#include "platform/core/Engine.h"
#include "platform/ui/TextBoundaries.h"

namespace platform {

TextInput& TextInput::Of(Engine& engine) {
  return engine.GetServices().GetOrAdd<TextInput>([] { return std::make_shared<TextInput>(); });
}

TextInput& TextInput::Current() {
  if (!Engine::HasCurrent()) throw InvalidOperation("text input is used outside an engine");
  return Of(Engine::Current());
}

void TextInput::SetBackend(TextInputBackend* backend) {
  backend_ = backend;
  if (backend_ && entryOn_) backend_->StartEntry(area_);
}

void TextInput::StartEntry(const Rect& area) {
  entryOn_ = true;
  area_ = area;
  if (backend_) backend_->StartEntry(area);
}

void TextInput::StopEntry() {
  if (!entryOn_) return;
  entryOn_ = false;
  if (backend_) backend_->StopEntry();
}

std::string TextInput::ReadClipboard() {
  if (backend_)
    if (auto text = backend_->ReadClipboard()) return *text;
  return clipboard_;
}

void TextInput::WriteClipboard(std::string text) {
  if (backend_ && backend_->WriteClipboard(text)) return;
  clipboard_ = std::move(text);
}

float TextInput::Measure(std::string_view text, int fontSize) {
  if (text.empty()) return 0;
  if (backend_)
    if (auto width = backend_->Measure(text, fontSize)) return *width;
  // The boundaries include both ends of the text, hence the minus one: three characters have four
  // boundaries, and at font size 20 they measure 0.5 * 20 * 3 = 30.
  return 0.5f * static_cast<float>(fontSize) * static_cast<float>(text::CharacterBoundaries(text).size() - 1);
}

}  // namespace platform
