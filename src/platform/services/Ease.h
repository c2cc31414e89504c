#pragma once
// Easing curves: progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1.

namespace platform {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// The curve a tween uses when none is given.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

constexpr float Evaluate(Ease ease, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

}  // namespace platform
