#pragma once
// Small value types shared by the engine's layout, widgets and scene files.

namespace platform {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// RGBA, each channel from 0 to 1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// A rectangle in pixels or reference units: x, y of the lower-left corner, then size.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where an object sits inside its parent's rectangle, as UI layouts describe it: anchors
// are fractions of the parent (0,0 lower left .. 1,1 upper right), the pivot a fraction
// of the object's own rectangle, the position an offset of the pivot from the anchor
// point and the size the extra size beyond the anchors' span. Y points up.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  Vec3 scale{1, 1, 1};

  friend bool operator==(const RectTransform&, const RectTransform&) = default;

  // The object's rectangle inside a parent rectangle, before scaling.
  Rect Resolve(const Rect& parent) const {
    float left = parent.x + parent.width * anchorMin.x;
    float bottom = parent.y + parent.height * anchorMin.y;
    float spanW = parent.width * (anchorMax.x - anchorMin.x);
    float spanH = parent.height * (anchorMax.y - anchorMin.y);
    float w = spanW + size.x;
    float h = spanH + size.y;
    float anchorX = left + spanW * pivot.x;
    float anchorY = bottom + spanH * pivot.y;
    return {anchorX + position.x - w * pivot.x, anchorY + position.y - h * pivot.y, w, h};
  }
};

}  // namespace platform
