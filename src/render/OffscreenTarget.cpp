/*
 * Allocates a 32-bit ARGB surface and a software renderer that draws into its memory, so a frame
 * can be read back or saved from the surface.
 */
#include "render/OffscreenTarget.h"

#include <SDL_image.h>

namespace render {

OffscreenTarget::OffscreenTarget(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer draws into the surface, so it has to go before the memory it uses.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Rgba OffscreenTarget::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  // The pitch counts bytes per row and may include padding, so rows are stepped in bytes.
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  const uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
  Rgba out;
  SDL_GetRGBA(value, surface_->format, &out.r, &out.g, &out.b, &out.a);
  return out;
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file, std::string* error) const {
  if (!surface_) {
    if (error) *error = "no surface";
    return false;
  }
  if (IMG_SavePNG(surface_, file.c_str()) != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace render
