/*
 * Swaps an object's rect between a landscape one and a portrait one made by laying the authored
 * members over it. Check vets the scene value and Read turns it into a RectPatch, where a member
 * not given stays unset. Apply compares the screen with portraitApplied_ and writes the rect only
 * when they differ.
 */
#include "platform/ui/PortraitRect.h"

#include "platform/core/Object.h"
#include "platform/scene/SceneValue.h"
#include "platform/ui/Screen.h"

namespace platform {

// Works on its own copy of the rect. A member the patch lacks keeps the value passed in, and the
// scale is never touched.
RectTransform RectPatch::Over(RectTransform rect) const {
  if (anchorMin) rect.anchorMin = *anchorMin;
  if (anchorMax) rect.anchorMax = *anchorMax;
  if (pivot) rect.pivot = *pivot;
  if (position) rect.position = *position;
  if (size) rect.size = *size;
  return rect;
}

void FieldTraits<RectPatch>::Check(const SceneValue& value, FieldCheck& check) {
  if (!value.IsObject()) check.Fail(std::string("expected an object, found ") + value.KindName());
  for (const auto& [key, member] : value.AsObject()) {
    FieldCheck::Scope scope(check, key);
    if (key == "anchors")
      detail::CheckNumberArray(member, check, 4, false);
    else if (key == "pivot" || key == "position" || key == "size")
      detail::CheckNumberArray(member, check, 2, false);
    else
      check.Fail("unknown member (a portrait rect holds anchors, pivot, position, size)");
  }
}

void FieldTraits<RectPatch>::Read(const SceneValue& value, RectPatch& out, const FieldResolve&) {
  for (const auto& [key, member] : value.AsObject()) {
    // Taken before the key is known, since each member starts with an x, y pair. Anchors [0, 0.5,
    // 1, 1] give anchorMin (0, 0.5) here and anchorMax (1, 1) below.
    const Vec2 first{detail::NumberAt(member, 0, 0), detail::NumberAt(member, 1, 0)};
    if (key == "anchors") {
      out.anchorMin = first;
      out.anchorMax = Vec2{detail::NumberAt(member, 2, 0), detail::NumberAt(member, 3, 0)};
    } else if (key == "pivot") {
      out.pivot = first;
    } else if (key == "position") {
      out.position = first;
    } else if (key == "size") {
      out.size = first;
    }
  }
}

void PortraitRect::Awake() {
  landscape_ = GetObject().Rect();
  Apply();
}

void PortraitRect::SetPortrait(const RectPatch& portrait) {
  CheckAlive();
  portrait_ = portrait;
  if (portraitApplied_) {
    portraitApplied_ = false;
    Apply();
  }
}

void PortraitRect::Apply() {
  if (IsDestroyed()) return;
  const bool portrait = Screen::IsPortrait();
  // Leaves moves made by code alone while the orientation stays the same.
  if (portrait == portraitApplied_) return;
  Object& object = GetObject();
  // What the object's rect is now stands for its orientation: code may have moved it, and
  // its scale (a pop-in, say) belongs to neither.
  const RectTransform current = object.Rect();
  if (!portraitApplied_) landscape_ = current;
  RectTransform next = portrait ? portrait_.Over(landscape_) : landscape_;
  next.scale = current.scale;
  object.SetRect(next);
  portraitApplied_ = portrait;
}

void PortraitRect::DescribeFields(FieldList<PortraitRect>& f) { f.Field("portrait", &PortraitRect::portrait_); }

}  // namespace platform
