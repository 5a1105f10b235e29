/*
 * Declares the Painter that draws through an SDL_Renderer it is given; copying is deleted because
 * the destructor destroys the white texture, which two copies would otherwise share.
 */
#pragma once
// Paints through an SDL_Renderer (see Painter).

#include "render/SdlPaintTypes.h"
#include "render/SurfacePicture.h"

namespace render {

class SdlPainter final : public Painter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer);
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;
  ~SdlPainter() override;

  bool OutputSize(int& width, int& height) const override;
  void Clear() override;
  void SetClip(const IntRect* clip) override;
  void Fill(const FloatRect& rect, Tint color, float angle, FloatPoint pivot) override;
  void Draw(Picture& picture, const IntRect* source, const FloatRect& dst, Tint tint, float angle, FloatPoint pivot,
            Flip flip) override;

 private:
  // Borrowed: the destructor leaves it alone, and it must outlive the painter.
  SDL_Renderer* renderer_;
  SDL_Texture* white_ = nullptr;  // rotated rectangles are a stretched white pixel
};

}  // namespace render
