/*
 * Keeps a decoded surface as ARGB8888 pixels and makes a texture from them on demand. The
 * constructor converts the pixels and settles the opaque flag once; TextureFor depends on that
 * surface, and the destructor releases both.
 */
#include "render/SurfacePicture.h"

#include <cstdint>

namespace render {

SurfacePicture::SurfacePicture(SDL_Surface* surface) {
  if (!surface) return;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    surface_ = surface;
  } else {
    surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    // The input is already freed here, so a failed conversion leaves an empty picture that is not
    // opaque.
    if (!surface_) return;
  }
  opaque_ = true;
  for (int y = 0; y < surface_->h && opaque_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
    for (int x = 0; x < surface_->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque_ = false;
        break;
      }
  }
}

SurfacePicture::~SurfacePicture() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* SurfacePicture::TextureFor(SDL_Renderer* renderer) {
  if (!surface_) return nullptr;
  // A texture belongs to one renderer, so a call with another one replaces it. A failed creation
  // leaves null and is tried again on the next call.
  if (texture_ && textureOwner_ == renderer) return texture_;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
  textureOwner_ = renderer;
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return texture_;
}

}  // namespace render
