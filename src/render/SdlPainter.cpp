/*
 * Turns fills and picture draws into SDL_Renderer calls. Upright, unflipped work takes the plain
 * calls; rotated or mirrored work goes through Copy to SDL_RenderCopyExF, where a rotated
 * rectangle is drawn as a white texture. Draw colour is state of the renderer and modulation is
 * state of the texture, so each paint sets what it needs just before drawing.
 */
#include "render/SdlPainter.h"

namespace render {
namespace {

void Copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, float angle, SDL_FPoint pivot,
          SDL_RendererFlip flip) {
  if (angle == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(r, t, src, &dst);
    return;
  }
  // Pivots arrive in output coordinates, but SDL wants the centre relative to dst: pivot (110, 60)
  // with dst at (100, 50) becomes (10, 10).
  SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
  SDL_RenderCopyExF(r, t, src, &dst, angle, &centre, flip);
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {
  if (SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_FillRect(one, nullptr, 0xFFFFFFFF);
    white_ = SDL_CreateTextureFromSurface(renderer_, one);
    SDL_FreeSurface(one);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
}

SdlPainter::~SdlPainter() {
  // Destroying the renderer frees its textures too, so the painter has to go first.
  if (white_) SDL_DestroyTexture(white_);
}

bool SdlPainter::OutputSize(int& width, int& height) const {
  return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
}

void SdlPainter::Clear() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void SdlPainter::SetClip(const IntRect* clip) {
  const SDL_Rect rect = clip ? ToSdl(*clip) : SDL_Rect{};
  SDL_RenderSetClipRect(renderer_, clip ? &rect : nullptr);
}

void SdlPainter::Fill(const FloatRect& area, Tint color, float angle, FloatPoint at) {
  const SDL_FRect rect = ToSdl(area);
  const SDL_Color c = ToSdl(color);
  const SDL_FPoint pivot = ToSdl(at);
  if (c.a == 0) return;
  if (angle == 0) {
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
  } else if (white_) {
    // Modulation multiplies the texture's colour, and white times c is c itself.
    SDL_SetTextureColorMod(white_, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(white_, c.a);
    Copy(renderer_, white_, nullptr, rect, angle, pivot, SDL_FLIP_NONE);
  }
}

void SdlPainter::Draw(Picture& picture, const IntRect* source, const FloatRect& dst, Tint tint, float angle,
                      FloatPoint pivot, Flip flip) {
  if (tint.a == 0) return;
  SDL_Texture* t = static_cast<SurfacePicture&>(picture).TextureFor(renderer_);
  if (!t) return;
  // The texture keeps the last modulation, so it is set again for each draw, even with a white
  // tint.
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  const SDL_Rect src = source ? ToSdl(*source) : SDL_Rect{};
  Copy(renderer_, t, source ? &src : nullptr, ToSdl(dst), angle, ToSdl(pivot), ToSdl(flip));
}

}  // namespace render
