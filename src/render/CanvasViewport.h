#pragma once
// Where the 720 x 1280 reference canvas lands in the output: the largest rectangle of the
// canvas's shape that fits, centred, with black bars on the other two sides (letter-boxing).
// The street and the UI are both drawn inside it, so the game looks the same in any window.
// An output taller than 9 : 16 (most phones held upright) is not letter-boxed: the canvas
// keeps its 720 reference pixels of width and grows in height to the output's shape, so the
// UI's anchors reach the output's top and bottom edges and the camera shows more street.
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

  // The canvas height in reference pixels: kReferenceHeight, or more on a taller output.
  float referenceHeight() const { return referenceHeight_; }
  // The canvas height for an output of that shape (the one rule the engine's Screen follows).
  static float ReferenceHeightFor(int outputWidth, int outputHeight);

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
  base::Vec2 CanvasToPointer(base::Vec2 canvas) const {
    return {canvas.x + kReferenceWidth / 2, canvas.y + referenceHeight_ / 2};
  }

 private:
  PixelRect area_{0, 0, kReferenceWidth, kReferenceHeight};
  float referenceHeight_ = kReferenceHeight;
  float scale_ = 1;
};

}  // namespace render
