#pragma once
// Where the 720 x 1280 reference canvas lands in the output: the largest rectangle of the
// canvas's shape that fits, centred, with black bars on the other two sides (letter-boxing).
// The street and the UI are both drawn inside it, so the game looks the same in any window.
//
// Canvas coordinates are reference pixels with the origin at the canvas centre and y up,
// the space of the nodes under the root UI node. Pointer positions reported to the game are
// reference pixels from the lower-left corner of the canvas, y up.

#include "base/Vec3.h"

namespace render {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class CanvasViewport {
 public:
  static constexpr float kReferenceWidth = 720;
  static constexpr float kReferenceHeight = 1280;

  CanvasViewport() = default;
  CanvasViewport(int outputWidth, int outputHeight);

  // The canvas area in output pixels.
  const PixelRect& area() const { return area_; }
  // Output pixels per reference pixel.
  float scale() const { return scale_; }
  // The viewport rounded to whole pixels (for clipping and the screen size the game sees).
  int pixelX() const;
  int pixelY() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // Canvas coordinates (centre origin, y up) <-> output pixels (top-left origin, y down).
  base::Vec2 CanvasToPixel(base::Vec2 canvas) const;
  base::Vec2 PixelToCanvas(base::Vec2 pixel) const;
  // Canvas coordinates -> the pointer position the game sees (lower-left origin).
  static base::Vec2 CanvasToPointer(base::Vec2 canvas) {
    return {canvas.x + kReferenceWidth / 2, canvas.y + kReferenceHeight / 2};
  }

 private:
  PixelRect area_{0, 0, kReferenceWidth, kReferenceHeight};
  float scale_ = 1;
};

}  // namespace render
