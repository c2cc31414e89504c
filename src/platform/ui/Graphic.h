#pragma once
// Graphic: the base of the widgets that draw (Image, Text). A graphic draws in its colour
// (alpha included) times the tint that a button may lay over it, inside its object's
// rectangle, while it is enabled and its object active under an enabled canvas. A raycast
// target takes pointer hits (a transparent one too, so it can catch clicks).
//
// The renderer draws any graphic without knowing its type: a graphic hands itself to a
// GraphicPainter's overload for its kind, tells where it draws inside its rectangle, and
// sums up what it draws beyond colour and rectangle in a signature, so an unchanged frame
// is known without looking inside the widgets.
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Fields.h"

namespace platform {

class Image;
class Text;

// What draws graphics (the render backend implements it).
class GraphicPainter {
 public:
  virtual ~GraphicPainter() = default;
  virtual void Paint(const Image& image) = 0;
  virtual void Paint(const Text& label) = 0;
};

class Graphic : public Component {
 public:
  Color GetColor() const noexcept { return color_; }
  // Throws MissingObject once the widget is destroyed.
  void SetColor(Color color);
  bool IsRaycastTarget() const noexcept { return raycastTarget_; }
  void SetRaycastTarget(bool target);

  // The colour a button's transition lays over this graphic (white: none).
  Color GetTint() const noexcept { return tint_; }
  void SetTint(Color tint) noexcept;
  // Colour times tint, as drawn.
  Color DrawColor() const noexcept;

  // Calls the painter's overload for this graphic's kind.
  virtual void PaintWith(GraphicPainter& painter) const = 0;
  // Where this graphic draws inside `rect` (all of it unless it says otherwise).
  virtual Rect DrawRect(const Rect& rect) const { return rect; }
  // Changes whenever what it draws changes, colour and rectangle aside.
  virtual std::uint64_t ContentSignature() const = 0;

  // Widgets report their own changes: every setter that changes what a graphic draws marks
  // it, so the renderer needs to look at nothing else to know that a frame is unchanged.
  void MarkForRepaint() noexcept;
  // Counts the marks made so far (any graphic of the current engine; main thread).
  static std::uint64_t RepaintVersion() noexcept { return Counters().repaint; }
  // Something graphics draw changed outside them (a picture finished decoding): the next
  // frame is looked at again, though no graphic was marked.
  static void MarkOutsideChange() noexcept { ++Counters().repaint; }
  // Moves on whenever this graphic is marked. Values are never reused, by this graphic or
  // any other of its engine, so a new graphic made where an old one was freed never looks
  // unchanged.
  std::uint64_t PaintVersion() const noexcept { return paintVersion_; }

 protected:
  // Mixes `size` bytes at `data` into a signature (FNV-1a).
  static void MixSignature(std::uint64_t& hash, const void* data, std::size_t size) noexcept;

  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;

 private:
  Color tint_{1, 1, 1, 1};
  struct PaintCounters {
    std::uint64_t repaint = 1;
    std::uint64_t serial = 0;
  };
  static PaintCounters& Counters() noexcept;

  std::uint64_t paintVersion_ = ++Counters().serial;
};

}  // namespace platform
