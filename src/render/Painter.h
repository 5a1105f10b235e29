#pragma once
// Where a frame is painted. Rectangles are output pixels; angles are degrees clockwise on
// the screen about `pivot`, as SDL counts them. Colours are straight-alpha RGBA; `tint`
// multiplies a picture's colour and alpha.
//
// Two painters exist: SdlPainter draws through an SDL_Renderer (the window: GPU, or SDL's
// own software renderer), SurfacePainter writes the pixels of an ARGB8888 surface itself
// (off-screen frames for tests, screenshots and benchmarks; much faster than SDL's generic
// software blits).

#include <SDL.h>

#include "render/Picture.h"

namespace render {

class Painter {
 public:
  virtual ~Painter() = default;
  virtual bool OutputSize(int& width, int& height) const = 0;
  // Clears the whole output to opaque black.
  virtual void Clear() = 0;
  // Limits painting to a rectangle (null: the whole output).
  virtual void SetClip(const SDL_Rect* clip) = 0;
  virtual void Fill(const SDL_FRect& rect, SDL_Color color, float angle, SDL_FPoint pivot) = 0;
  // Draws `source` (null: the whole picture) of a picture stretched to `dst`.
  virtual void Draw(Picture& picture, const SDL_Rect* source, const SDL_FRect& dst, SDL_Color tint, float angle,
                    SDL_FPoint pivot, SDL_RendererFlip flip) = 0;
};

}  // namespace render
