#pragma once
// Where a frame is painted. Rectangles are output pixels; angles are degrees clockwise on
// the screen about `pivot`. Colours are straight-alpha RGBA; `tint` multiplies a picture's
// colour and alpha. The painter's own types keep the drawing code free of any backend.
//
// The painters: SdlPainter draws through an SDL_Renderer (the window: GPU, or SDL's own
// software renderer), SurfacePainter writes the pixels of an ARGB8888 surface itself
// (off-screen frames for tests, screenshots and benchmarks), and the browser build's
// CanvasPainter draws on the page's 2D canvas (src/web).

#include <cstdint>

#include "render/Picture.h"

namespace render {

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
};
struct FloatRect {
  float x = 0, y = 0, w = 0, h = 0;
};
struct FloatPoint {
  float x = 0, y = 0;
};
struct Tint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};
// Mirroring of a picture about its own centre lines (the values SDL uses).
enum Flip : unsigned { kFlipNone = 0, kFlipHorizontal = 1, kFlipVertical = 2 };

// The overlap of two rectangles; false (and an empty `out`) when they do not overlap.
bool Intersect(const IntRect& a, const IntRect& b, IntRect& out);

class Painter {
 public:
  virtual ~Painter() = default;
  virtual bool OutputSize(int& width, int& height) const = 0;
  // Clears the whole output to opaque black.
  virtual void Clear() = 0;
  // Limits painting to a rectangle (null: the whole output).
  virtual void SetClip(const IntRect* clip) = 0;
  virtual void Fill(const FloatRect& rect, Tint color, float angle, FloatPoint pivot) = 0;
  // Draws `source` (null: the whole picture) of a picture stretched to `dst`. The picture is
  // one of this painter's backend.
  virtual void Draw(Picture& picture, const IntRect* source, const FloatRect& dst, Tint tint, float angle,
                    FloatPoint pivot, Flip flip) = 0;
};

}  // namespace render
