#pragma once
// Placement of a UI node on the canvas: where its pivot lands (canvas coordinates), its
// accumulated scale and its accumulated rotation (degrees, counter-clockwise). A point of
// the node's own space (relative to its pivot) maps to origin + R(angle) (scale * point).
// Non-uniform scales under a rotation are approximated (the game does not use them).

#include <cmath>

#include "base/Vec3.h"

namespace render {

struct UiTransform {
  base::Vec2 origin;
  base::Vec2 scale{1, 1};
  float angle = 0;

  base::Vec2 Map(base::Vec2 local) const {
    const base::Vec2 s{local.x * scale.x, local.y * scale.y};
    if (angle == 0) return origin + s;
    const float r = angle * 3.14159265358979f / 180.0f, c = std::cos(r), n = std::sin(r);
    return origin + base::Vec2(s.x * c - s.y * n, s.x * n + s.y * c);
  }
  base::Vec2 Unmap(base::Vec2 canvas) const {
    base::Vec2 d = canvas - origin;
    if (angle != 0) {
      const float r = -angle * 3.14159265358979f / 180.0f, c = std::cos(r), n = std::sin(r);
      d = {d.x * c - d.y * n, d.x * n + d.y * c};
    }
    auto safe = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safe(d.x, scale.x), safe(d.y, scale.y)};
  }
  // The transform of a child whose pivot sits at `localPivot` in this node's space.
  UiTransform Child(base::Vec2 localPivot, base::Vec2 localScale, float localAngle) const {
    return {Map(localPivot), {scale.x * localScale.x, scale.y * localScale.y}, angle + localAngle};
  }
};

}  // namespace render
