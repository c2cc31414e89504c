#pragma once
// TextInput: what a text field needs from the system it runs on. The system's text entry
// (the on-screen keyboard and the input method, shown beside an area of the screen) is
// started while a field edits and stopped when it no longer does; the clipboard is read
// for a paste; text is measured in the UI font to place the caret. A display backend
// serves these while it lives; without one (tests, before a display opens) the clipboard
// is a string kept here, entry only records that it is on, and text is measured by an
// estimate of half the font size a character. Each engine has one. Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Math.h"

namespace platform {

class Engine;

// Implemented by a display backend; it must stay set only while it lives.
class TextInputBackend {
 public:
  virtual ~TextInputBackend() = default;
  // Starts the system's text entry, or moves it, for a field at `area` (canvas units).
  virtual void StartEntry(const Rect& area) = 0;
  virtual void StopEntry() = 0;
  // The clipboard's text; none when this backend keeps no clipboard of its own (then the
  // in-process one serves).
  virtual std::optional<std::string> ReadClipboard() = 0;
  // False when this backend keeps no clipboard of its own.
  virtual bool WriteClipboard(const std::string& text) = 0;
  // The width `text` is drawn at with `fontSize` (canvas units, as Text's), in canvas
  // units; none when it cannot be measured.
  virtual std::optional<float> Measure(std::string_view text, int fontSize) = 0;
};

class TextInput {
 public:
  static TextInput& Of(Engine& engine);
  // The current engine's; throws InvalidOperation without one.
  static TextInput& Current();

  // `backend` (null: none) serves from now on; entry that is on is started on it.
  void SetBackend(TextInputBackend* backend);

  void StartEntry(const Rect& area);
  void StopEntry();
  bool IsEntryOn() const noexcept { return entryOn_; }
  // The area entry was last started or moved for.
  const Rect& EntryArea() const noexcept { return area_; }

  std::string ReadClipboard();
  void WriteClipboard(std::string text);

  // In canvas units; 0 for "".
  float Measure(std::string_view text, int fontSize);

 private:
  TextInputBackend* backend_ = nullptr;
  bool entryOn_ = false;
  Rect area_{};
  std::string clipboard_;
};

}  // namespace platform
