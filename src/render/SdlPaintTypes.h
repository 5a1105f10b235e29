#pragma once
// The painter's types as SDL's, for the SDL painters.

#include <SDL.h>

#include "render/Painter.h"

namespace render {

inline SDL_Rect ToSdl(const IntRect& r) { return {r.x, r.y, r.w, r.h}; }
inline SDL_FRect ToSdl(const FloatRect& r) { return {r.x, r.y, r.w, r.h}; }
inline SDL_FPoint ToSdl(FloatPoint p) { return {p.x, p.y}; }
inline SDL_Color ToSdl(Tint c) { return {c.r, c.g, c.b, c.a}; }
inline SDL_RendererFlip ToSdl(Flip f) { return static_cast<SDL_RendererFlip>(f); }

}  // namespace render
