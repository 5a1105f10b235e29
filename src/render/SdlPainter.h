#pragma once
// Paints through an SDL_Renderer (see Painter).

#include "render/Painter.h"

namespace render {

class SdlPainter final : public Painter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer);
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;
  ~SdlPainter() override;

  bool OutputSize(int& width, int& height) const override;
  void Clear() override;
  void SetClip(const SDL_Rect* clip) override;
  void Fill(const SDL_FRect& rect, SDL_Color color, float angle, SDL_FPoint pivot) override;
  void Draw(Picture& picture, const SDL_Rect* source, const SDL_FRect& dst, SDL_Color tint, float angle, SDL_FPoint pivot,
            SDL_RendererFlip flip) override;

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* white_ = nullptr;  // rotated rectangles are a stretched white pixel
};

}  // namespace render
