/*
 * Changes a label's text and layout settings. Each setter refuses a destroyed widget, returns
 * early when the value is the same, and otherwise stores it, raises revision_ and asks for a
 * repaint. The early return matters because a new revision means the text is drawn anew.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace platform {

void Text::SetText(std::string text) {
  CheckAlive();
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
  MarkForRepaint();
}

void Text::SetFontSize(int size) {
  CheckAlive();
  // Clamped before the comparison, so asking for 0 on a label of size 1 changes nothing.
  size = std::max(size, 1);
  if (size == fontSize_) return;
  fontSize_ = size;
  ++revision_;
  MarkForRepaint();
}

void Text::SetAlignment(TextAlignment alignment) {
  CheckAlive();
  if (alignment == alignment_) return;
  alignment_ = alignment;
  ++revision_;
  MarkForRepaint();
}

void Text::SetWrapping(bool wrap) {
  CheckAlive();
  if (wrap == wrap_) return;
  wrap_ = wrap;
  ++revision_;
  MarkForRepaint();
}

void Text::SetFit(TextFit fit) {
  CheckAlive();
  if (fit == fit_) return;
  fit_ = fit;
  ++revision_;
  MarkForRepaint();
}

void Text::SetMinFontSize(int size) {
  CheckAlive();
  size = std::max(size, 1);
  if (size == minFontSize_) return;
  minFontSize_ = size;
  ++revision_;
  MarkForRepaint();
}

void Text::DescribeFields(FieldList<Text>& f) {
  f.Field("text", &Text::text_)
      .Field("color", &Text::color_)
      .Field("fontSize", &Text::fontSize_)
      .Field("alignment", &Text::alignment_)
      .Field("wrap", &Text::wrap_)
      .Field("fit", &Text::fit_)
      .Field("minFontSize", &Text::minFontSize_)
      .Field("raycastTarget", &Text::raycastTarget_);
}

}  // namespace platform
