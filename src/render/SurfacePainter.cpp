/*
 * Paints fills and pictures in software, straight into the 32-bit pixels of a surface. Fill and
 * Draw ask Span which pixels a rectangle covers inside the clip, then write them row by row; with
 * an angle they hand over to DrawTurned, which goes pixel by pixel. Blending assumes an opaque
 * frame and keeps it opaque. Where SSE2 is available four pixels are blended at once, and the
 * scalar code finishes each row.
 */
#include "render/SurfacePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace render {
namespace {

// Rows lie pitch bytes apart, which can be more than w * 4, so the step is taken in bytes before
// the cast to pixels.
inline uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}
inline const uint32_t* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// x * y / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  // Adding t >> 8 turns the division by 256 into one by 255: 255 * 255 gives t = 65153, and (65153
  // + 254) >> 8 = 255.
  const uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// Straight-alpha colour `rgb` (0x00RRGGBB) at alpha `a` over an opaque pixel. Red and blue
// share one multiply (each product fits 16 bits, so the channels never carry into each other).
inline uint32_t Over(uint32_t dst, uint32_t rgb, uint32_t a) {
  const uint32_t ia = 255 - a;
  // The two weights add up to 255, so a channel's sum is at most 65025 + 128. Red 255 at a = 128
  // over black: 32640 + 128 = 32768, and (32768 + 128) >> 8 = 128.
  uint32_t rb = (rgb & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia + 0x00800080u;
  uint32_t g = ((rgb >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * ia + 0x80u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return 0xFF000000u | rb | g << 8;
}

// The pixel's alpha times the tint's decides: zero leaves the frame pixel alone, 255 replaces it,
// and the rest goes through Over.
inline void Blend(uint32_t& dst, uint32_t src, SDL_Color tint, bool tinted) {
  uint32_t a = src >> 24;
  if (tint.a != 255) a = Mul255(a, tint.a);
  if (a == 0) return;
  uint32_t rgb = src & 0x00FFFFFFu;
  if (tinted)
    rgb = Mul255((src >> 16) & 0xFF, tint.r) << 16 | Mul255((src >> 8) & 0xFF, tint.g) << 8 | Mul255(src & 0xFF, tint.b);
  dst = a == 255 ? (0xFF000000u | rgb) : Over(dst, rgb, a);
}

#ifdef __SSE2__
// x * y / 255, rounded, in 16-bit lanes holding byte values.
inline __m128i Mul255x8(__m128i x, __m128i y) {
  // The largest sum, 65025 + 128 + 254, still fits an unsigned 16-bit lane, so the low half of the
  // product is enough and the shifts must be logical.
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels (16-bit lanes B G R A B G R A) of a tinted source over two opaque ones.
inline __m128i Over2(__m128i src, __m128i dst, __m128i tint, __m128i tintAlpha) {
  // Copies each pixel's alpha into all four of its lanes, so one multiply weights every channel.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  a = Mul255x8(a, tintAlpha);
  // The source's own alpha lane counts as opaque: the frame stays opaque.
  const __m128i colour = _mm_or_si128(Mul255x8(src, tint), _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
  // Both shares are summed before the single rounding, as in Over, so vector and scalar pixels of
  // a row come out alike.
  __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(dst, inv)), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four gathered source pixels over four frame pixels.
inline void Blend4(uint32_t* out, const uint32_t* in, const int* columns, __m128i tint, __m128i tintAlpha) {
  const __m128i zero = _mm_setzero_si128();
  // The four source columns may repeat or run backwards, so the pixels are fetched one by one.
  const __m128i src = _mm_setr_epi32(static_cast<int>(in[columns[0]]), static_cast<int>(in[columns[1]]),
                                     static_cast<int>(in[columns[2]]), static_cast<int>(in[columns[3]]));
  const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  const __m128i lo = Over2(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), tint, tintAlpha);
  const __m128i hi = Over2(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), tint, tintAlpha);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
}
#endif

}  // namespace

bool SurfacePainter::OutputSize(int& width, int& height) const {
  if (!target_) return false;
  width = target_->w;
  height = target_->h;
  return true;
}

SDL_Rect SurfacePainter::Bounds() const {
  SDL_Rect all{0, 0, target_->w, target_->h};
  if (!clipped_) return all;
  SDL_Rect out{};
  // An empty clip or one outside the target gives an empty rectangle, which makes Span fail and
  // nothing get drawn.
  return SDL_IntersectRect(&all, &clip_, &out) ? out : SDL_Rect{0, 0, 0, 0};
}

void SurfacePainter::Clear() {
  // Covers the whole target whatever the clip is, and sets the alpha of 255 that the blending
  // counts on.
  for (int y = 0; y < target_->h; ++y) std::fill_n(Row(target_, y), target_->w, 0xFF000000u);
}

void SurfacePainter::SetClip(const IntRect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = ToSdl(*clip);
}

bool SurfacePainter::Span(float x0, float y0, float x1, float y1, SDL_Rect& out) const {
  // Pixel i is covered when its centre i + 0.5 lies in [x0, x1).
  const SDL_Rect b = Bounds();
  // Rounding x - 0.5 up finds the first pixel whose centre is at or after x. From 10.4 to 12.6
  // this gives 10 up to but not including 13, so pixels 10, 11 and 12. Rectangles that share an
  // edge neither overlap nor leave a gap.
  const int ix0 = std::max(b.x, static_cast<int>(std::ceil(x0 - 0.5f)));
  const int ix1 = std::min(b.x + b.w, static_cast<int>(std::ceil(x1 - 0.5f)));
  const int iy0 = std::max(b.y, static_cast<int>(std::ceil(y0 - 0.5f)));
  const int iy1 = std::min(b.y + b.h, static_cast<int>(std::ceil(y1 - 0.5f)));
  out = {ix0, iy0, ix1 - ix0, iy1 - iy0};
  return out.w > 0 && out.h > 0;
}

void SurfacePainter::Fill(const FloatRect& area, Tint color, float angle, FloatPoint at) {
  const SDL_FRect rect = ToSdl(area);
  const SDL_Color c = ToSdl(color);
  const SDL_FPoint pivot = ToSdl(at);
  if (c.a == 0 || !target_) return;
  if (angle != 0) {
    DrawTurned(nullptr, {0, 0, 1, 1}, rect, c, angle, pivot, SDL_FLIP_NONE);
    return;
  }
  SDL_Rect px;
  if (!Span(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, px)) return;
  if (c.a == 255) {
    const uint32_t value = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    for (int y = px.y; y < px.y + px.h; ++y) std::fill_n(Row(target_, y) + px.x, px.w, value);
    return;
  }
  // Solid colour over the frame: the colour's share is the same for every pixel.
  const uint16_t ia = static_cast<uint16_t>(255 - c.a);
  // The colour's half of the blend with the rounding 128 included; at most 65153, so it fits 16
  // bits. The last entry stands for an alpha of 255, which keeps the frame opaque.
  const uint16_t share[4] = {static_cast<uint16_t>(c.b * c.a + 128), static_cast<uint16_t>(c.g * c.a + 128),
                             static_cast<uint16_t>(c.r * c.a + 128), static_cast<uint16_t>(255 * c.a + 128)};
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "ARGB8888 pixels are read as B, G, R, A bytes");
  for (int y = px.y; y < px.y + px.h; ++y) {
    uint8_t* row = reinterpret_cast<uint8_t*>(Row(target_, y) + px.x);
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time in 16-bit lanes (SSE2 is part of every x86-64).
    const __m128i vIa = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i vShare = _mm_setr_epi16(share[0], share[1], share[2], share[3], share[0], share[1], share[2], share[3]);
    const __m128i zero = _mm_setzero_si128();
    // i counts bytes, 16 for four pixels; the loop below does the remaining pixels, or the whole
    // row without SSE2.
    for (; i + 16 <= px.w * 4; i += 16) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), vIa), vShare);
      __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), vIa), vShare);
      lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < px.w * 4; i += 4)
      for (int k = 0; k < 4; ++k) {
        const uint16_t v = static_cast<uint16_t>(row[i + k] * ia + share[k]);
        row[i + k] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
      }
  }
}

void SurfacePainter::Draw(Picture& base, const IntRect* source, const FloatRect& area, Tint color, float angle,
                          FloatPoint at, Flip mirror) {
  auto& picture = static_cast<SurfacePicture&>(base);
  const SDL_FRect dst = ToSdl(area);
  const SDL_Color tint = ToSdl(color);
  const SDL_FPoint pivot = ToSdl(at);
  const SDL_RendererFlip flip = ToSdl(mirror);
  if (tint.a == 0 || !picture.ok() || !target_ || dst.w <= 0 || dst.h <= 0) return;
  SDL_Rect src = source ? ToSdl(*source) : SDL_Rect{0, 0, picture.width(), picture.height()};
  SDL_Rect whole{0, 0, picture.width(), picture.height()};
  // A source reaching outside the picture is cut to it, and what remains is still stretched over
  // all of dst.
  if (!SDL_IntersectRect(&src, &whole, &src)) return;
  if (angle != 0) {
    DrawTurned(&picture, src, dst, tint, angle, pivot, flip);
    return;
  }
  SDL_Rect px;
  if (!Span(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, px)) return;
  const bool flipX = flip & SDL_FLIP_HORIZONTAL, flipY = flip & SDL_FLIP_VERTICAL;
  const float sx = static_cast<float>(src.w) / dst.w, sy = static_cast<float>(src.h) / dst.h;
  columns_.resize(px.w);
  for (int i = 0; i < px.w; ++i) {
    // Maps the output pixel's centre back to a source column: 4 columns drawn 8 wide at dst.x = 0
    // give sx = 0.5, so pixels 0 to 3 take columns 0, 0, 1, 1, or 3, 3, 2, 2 when flipped.
    // Counting from px.x keeps the right column when the clip cuts off the left side.
    int c = static_cast<int>((static_cast<float>(px.x + i) + 0.5f - dst.x) * sx);
    c = std::clamp(c, 0, src.w - 1);
    columns_[i] = src.x + (flipX ? src.w - 1 - c : c);
  }
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
  const bool copy = picture.opaque() && !tinted && tint.a == 255;
  const SDL_Surface* from = picture.surface();
  for (int y = px.y; y < px.y + px.h; ++y) {
    int r = std::clamp(static_cast<int>((static_cast<float>(y) + 0.5f - dst.y) * sy), 0, src.h - 1);
    const uint32_t* in = Row(from, src.y + (flipY ? src.h - 1 - r : r));
    uint32_t* out = Row(target_, y) + px.x;
    if (copy) {
      // Opaque, untinted pixels would come out of the blend unchanged, so they are copied.
      for (int i = 0; i < px.w; ++i) out[i] = in[columns_[i]];
      continue;
    }
    int i = 0;
#ifdef __SSE2__
    const __m128i tintLanes = _mm_setr_epi16(tint.b, tint.g, tint.r, 255, tint.b, tint.g, tint.r, 255);
    const __m128i tintAlpha = _mm_set1_epi16(tint.a);
    for (; i + 4 <= px.w; i += 4) Blend4(out + i, in, columns_.data() + i, tintLanes, tintAlpha);
#endif
    for (; i < px.w; ++i) Blend(out[i], in[columns_[i]], tint, tinted);
  }
}

// A null picture means a solid rectangle in the tint's colour. The callers have already checked
// target_ and cut src to the picture, which the pixel reads below rely on.
void SurfacePainter::DrawTurned(const SurfacePicture* picture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint,
                                float angle, SDL_FPoint pivot, SDL_RendererFlip flip) {
  // Each output pixel of the turned rectangle's bounds is turned back onto the rectangle.
  const float rad = angle * 3.14159265358979f / 180.0f, c = std::cos(rad), s = std::sin(rad);
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  const SDL_FPoint corners[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x, dst.y + dst.h}, {dst.x + dst.w, dst.y + dst.h}};
  for (const SDL_FPoint& p : corners) {
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    // With y pointing down, positive angles turn clockwise: at 90 degrees the offset (10, 0)
    // becomes (0, 10), below the pivot.
    const float x = pivot.x + dx * c - dy * s, y = pivot.y + dx * s + dy * c;
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  SDL_Rect px;
  if (!Span(minX, minY, maxX, maxY, px)) return;
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
  const uint32_t solid = 0xFF000000u | uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b;
  for (int y = px.y; y < px.y + px.h; ++y) {
    uint32_t* out = Row(target_, y);
    for (int x = px.x; x < px.x + px.w; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - pivot.x, dy = static_cast<float>(y) + 0.5f - pivot.y;
      // The same rotation with the sign of s swapped, relative to dst's corner. The bounds are
      // larger than the turned rectangle, so pixels that land outside it are skipped.
      const float lx = pivot.x + dx * c + dy * s - dst.x, ly = pivot.y - dx * s + dy * c - dst.y;
      if (lx < 0 || ly < 0 || lx >= dst.w || ly >= dst.h) continue;
      if (!picture) {
        // solid already holds the colour, so only the tint's alpha is passed on.
        Blend(out[x], solid, {255, 255, 255, tint.a}, false);
        continue;
      }
      // min guards against float rounding that would reach src.w or src.h at the far edge.
      int u = std::min(static_cast<int>(lx / dst.w * src.w), src.w - 1), v = std::min(static_cast<int>(ly / dst.h * src.h), src.h - 1);
      if (flip & SDL_FLIP_HORIZONTAL) u = src.w - 1 - u;
      if (flip & SDL_FLIP_VERTICAL) v = src.h - 1 - v;
      Blend(out[x], Row(picture->surface(), src.y + v)[src.x + u], tint, tinted);
    }
  }
}

}  // namespace render
