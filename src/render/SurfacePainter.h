#pragma once
// Paints straight into an ARGB8888 surface (see Painter): nearest-pixel sampling, straight
// alpha blending onto the opaque frame, plain copies for opaque untinted pictures and solid
// fills. A pixel is painted when its centre lies inside the (turned) rectangle.

#include <vector>

#include "render/SdlPaintTypes.h"
#include "render/SurfacePicture.h"

namespace render {

class SurfacePainter final : public Painter {
 public:
  explicit SurfacePainter(SDL_Surface* target) : target_(target) {}

  bool OutputSize(int& width, int& height) const override;
  void Clear() override;
  void SetClip(const IntRect* clip) override;
  void Fill(const FloatRect& rect, Tint color, float angle, FloatPoint pivot) override;
  void Draw(Picture& picture, const IntRect* source, const FloatRect& dst, Tint tint, float angle, FloatPoint pivot,
            Flip flip) override;

 private:
  SDL_Rect Bounds() const;
  // The pixels whose centres lie in [x0, x1) x [y0, y1), within the clip.
  bool Span(float x0, float y0, float x1, float y1, SDL_Rect& out) const;
  void DrawTurned(const SurfacePicture* picture, const SDL_Rect& source, const SDL_FRect& dst, SDL_Color tint, float angle,
                  SDL_FPoint pivot, SDL_RendererFlip flip);

  SDL_Surface* target_;
  bool clipped_ = false;
  SDL_Rect clip_{};
  std::vector<int> columns_;  // source column per output column of the current draw
};

}  // namespace render
