#pragma once
// Decoded pixels (ARGB8888, straight alpha) of a sprite or a rendered text, shared by both
// ways of drawing: the surface painter reads the pixels, the SDL painter uploads them once
// per SDL renderer as a texture.

#include <SDL.h>

#include "render/Picture.h"

namespace render {

class SurfacePicture final : public Picture {
 public:
  // Takes the surface (converting it to ARGB8888); null surface: an empty picture.
  explicit SurfacePicture(SDL_Surface* surface);
  SurfacePicture(const SurfacePicture&) = delete;
  SurfacePicture& operator=(const SurfacePicture&) = delete;
  ~SurfacePicture() override;

  bool ok() const { return surface_ != nullptr; }
  SDL_Surface* surface() const { return surface_; }
  int width() const override { return surface_ ? surface_->w : 0; }
  int height() const override { return surface_ ? surface_->h : 0; }
  // Every pixel fully opaque: drawing it untinted is a plain copy.
  bool opaque() const { return opaque_; }
  // The texture of this picture for `renderer`, made on first use.
  SDL_Texture* TextureFor(SDL_Renderer* renderer);

 private:
  SDL_Surface* surface_ = nullptr;
  bool opaque_ = false;
  SDL_Renderer* textureOwner_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace render
