#pragma once
// PortraitRect: where its object sits on a portrait screen. The rect members it gives
// (anchors, pivot, position, size; authored as "portrait": {...} in the scene file's rect
// format) replace the authored ones while the canvas is portrait; on a landscape or square
// screen the object's own rect stands. Only the placement changes: it is the same object,
// with the same components and state, in both. Applied when it wakes and again whenever the
// screen turns (ScreenLayout). Not for an object that a layout group places, whose rect the
// group rewrites.
#include <optional>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace platform {

// Some members of a rect transform, laid over another one.
struct RectPatch {
  std::optional<Vec2> anchorMin;
  std::optional<Vec2> anchorMax;
  std::optional<Vec2> pivot;
  std::optional<Vec2> position;
  std::optional<Vec2> size;

  RectTransform Over(RectTransform rect) const;
};

template <>
struct FieldTraits<RectPatch> {
  static std::string Kind() { return "a rect {anchors, pivot, position, size}"; }
  static void Check(const SceneValue& value, FieldCheck& check);
  static void Read(const SceneValue& value, RectPatch& out, const FieldResolve&);
};

class PortraitRect : public Component {
 public:
  const RectPatch& GetPortrait() const noexcept { return portrait_; }
  // Throws MissingObject once destroyed; places the object for the current screen.
  void SetPortrait(const RectPatch& portrait);
  // Places the object for the current screen's orientation (nothing moves when it is placed
  // so already).
  void Apply();
  // Whether the object is placed for a portrait screen now.
  bool IsPortraitApplied() const noexcept { return portraitApplied_; }

  static void DescribeFields(FieldList<PortraitRect>& f);

 protected:
  void Awake() override;

 private:
  RectPatch portrait_;
  // The object's own rect, kept while the portrait one is in place.
  RectTransform landscape_;
  bool portraitApplied_ = false;
};

}  // namespace platform
