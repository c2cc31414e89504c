#pragma once
// Text: a label of UTF-8 text drawn with the UI font in its colour, at a font size in
// canvas units, aligned inside its rectangle and, when wrapping, broken into lines at the
// rectangle's width ("\n" always breaks). What happens to text that does not fit its
// rectangle is the label's fit ("fit" in scene files): Overflow (0) lets it run out;
// Shrink (1) lowers the font size until it fits, down to minFontSize, and cuts what still
// does not fit with an ellipsis; Ellipsis (2) keeps the size and cuts the text at the
// last character that fits, ending it with "…". Shrunk or cut, a label never draws outside
// its rectangle; wrapping keeps working (the cut comes after the last line that fits).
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

enum class TextFit { Overflow = 0, Shrink = 1, Ellipsis = 2 };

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
  TextFit GetFit() const noexcept { return fit_; }
  void SetFit(TextFit fit);
  int GetMinFontSize() const noexcept { return minFontSize_; }
  // Sizes below 1 are taken as 1.
  void SetMinFontSize(int size);

  // Counts the changes that need the text drawn anew (text, size, alignment, wrapping,
  // fit).
  std::uint64_t Revision() const noexcept { return revision_; }
  void PaintWith(GraphicPainter& painter) const override { painter.Paint(*this); }
  std::uint64_t ContentSignature() const override { return revision_; }

  static void DescribeFields(FieldList<Text>& f);

 private:
  std::string text_;
  int fontSize_ = 36;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
  bool wrap_ = true;
  TextFit fit_ = TextFit::Overflow;
  int minFontSize_ = 14;
  std::uint64_t revision_ = 0;
};

}  // namespace platform
