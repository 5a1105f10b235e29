#pragma once
// A hole cut out of a UI image (a dimming mask): the renderer draws the image everywhere but
// inside the rectangle, and a tap inside the rectangle is not stopped by the image, so it
// reaches what lies inside the hole. The two values are those a mask material would carry:
// "_Pos", the hole's centre, and "_LengthAndWidth", its size, both in reference-canvas units
// with the origin at the canvas centre, y up. A zero size cuts nothing.

#include "base/Vec3.h"
#include "engine/Node.h"

namespace engine {

class MaskHole : public ComponentOf<MaskHole> {
  SNACK_COMPONENT(MaskHole)
 public:
  base::Vec2 pos;             // "_Pos"
  base::Vec2 lengthAndWidth;  // "_LengthAndWidth"

  bool Cuts() const { return lengthAndWidth.x > 0 && lengthAndWidth.y > 0; }
  bool Contains(base::Vec2 canvasPoint) const {
    return Cuts() && canvasPoint.x >= pos.x - lengthAndWidth.x / 2 && canvasPoint.x <= pos.x + lengthAndWidth.x / 2 &&
           canvasPoint.y >= pos.y - lengthAndWidth.y / 2 && canvasPoint.y <= pos.y + lengthAndWidth.y / 2;
  }
  bool WantsUpdate() const override { return false; }
};

}  // namespace engine
