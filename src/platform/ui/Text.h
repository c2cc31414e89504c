#pragma once
// Text: a label of UTF-8 text drawn with the UI font in its colour, at a font size in
// canvas units, aligned inside its rectangle and, when wrapping, broken into lines at the
// rectangle's width ("\n" always breaks). Text that does not fit overflows its rectangle.
// The renderer draws a label's text once per change, not every frame; a colour change
// needs no new drawing at all. Labels are not raycast targets unless authored so.
#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class Text : public Graphic {
 public:
  Text() { raycastTarget_ = false; }

  // Setters throw MissingObject once the widget is destroyed.
  const std::string& GetText() const noexcept { return text_; }
  void SetText(std::string text);
  int GetFontSize() const noexcept { return fontSize_; }
  // Sizes below 1 are taken as 1.
  void SetFontSize(int size);
  TextAlignment GetAlignment() const noexcept { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  bool IsWrapping() const noexcept { return wrap_; }
  void SetWrapping(bool wrap);

  // Counts the changes that need the text drawn anew (text, size, alignment, wrapping).
  std::uint64_t Revision() const noexcept { return revision_; }

  static void DescribeFields(FieldList<Text>& f);

 private:
  std::string text_;
  int fontSize_ = 36;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
  bool wrap_ = true;
  std::uint64_t revision_ = 0;
};

}  // namespace platform
