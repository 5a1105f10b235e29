/*
 * Draws labels by rendering each distinct look once into a picture and handing that picture to the
 * painter. On a cache miss Draw lays the text out, with this object answering the layout's font
 * questions, renders the segments and stores the result under a key of everything it compares.
 * Fonts are opened on first use and stay open until destruction, so their pointers can serve as
 * identities in the other caches. EndFrame advances the counter by which pictures age, so it has
 * to run once per frame.
 */
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Log.h"

namespace render {
namespace {

// A picture goes once it has been unused for more than this many frames, about two seconds at 60
// frames per second.
constexpr uint64_t kKeepFrames = 120;
constexpr size_t kMaxPictures = 1024;

SDL_Color ToSdl(base::Color c) {
  return {base::Color::ToByte(c.r), base::Color::ToByte(c.g), base::Color::ToByte(c.b), base::Color::ToByte(c.a)};
}

// The label's own colour is drawn opaque; its alpha is applied when the picture is drawn.
base::Color Opaque(base::Color c) { return {c.r, c.g, c.b, 1}; }

SDL_Color ToSdl(Tint c) { return {c.r, c.g, c.b, c.a}; }

uint32_t Pack(SDL_Color c) { return (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a; }

}  // namespace

// SDL_ttf must be initialised before this runs, as a font is opened at once to find out whether
// the file works at all. For the same reason the object must be destroyed before SDL_ttf shuts
// down.
TextRenderer::TextRenderer(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
  if (fontFile_.empty()) {
    engine::Log::Error("render: no CJK font found (install fonts-wqy-microhei or set SNACK_FONT); texts are not drawn");
    return;
  }
  ok_ = Font({28, false, false}) != nullptr;
}

TextRenderer::~TextRenderer() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  for (auto& [key, font] : outlineFonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(const FontFace& face) {
  const int pixelSize = std::clamp(face.pixelSize, 1, 1000);
  const bool bold = face.bold, italic = face.italic;
  // The two low bits hold the style and the rest the size: 28 pixels bold gives 113. OutlineOf
  // relies on this layout when it divides by 4 to get the size back.
  const int key = pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = fontFile_.empty() ? nullptr : TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) {
    engine::Log::Error(std::string("render: cannot open font ") + fontFile_.string() + ": " + TTF_GetError());
    // The failure is remembered too, so a face that cannot be opened is logged once and not on
    // every lookup.
    fonts_[key] = nullptr;
    return nullptr;
  }
  TTF_SetFontKerning(font, 0);
  TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
  fonts_[key] = font;
  fontKeys_[font] = key;
  return font;
}

TTF_Font* TextRenderer::OutlineOf(TTF_Font* font, int width) {
  auto base = fontKeys_.find(font);
  if (base == fontKeys_.end()) return nullptr;
  // The width takes the low six bits, hence the limit of 63: key 113 with width 1 gives 7233.
  // Outlines need fonts of their own because SDL_ttf keeps the outline as a setting of the font.
  const int key = base->second * 64 + std::clamp(width, 1, 63);
  if (auto it = outlineFonts_.find(key); it != outlineFonts_.end()) return it->second;
  TTF_Font* outline = TTF_OpenFont(fontFile_.c_str(), base->second / 4);
  if (outline) {
    TTF_SetFontKerning(outline, 0);
    TTF_SetFontStyle(outline, TTF_GetFontStyle(font));
    TTF_SetFontOutline(outline, std::clamp(width, 1, 63));
  }
  outlineFonts_[key] = outline;
  return outline;
}

int TextRenderer::Ascent(const FontFace& face) {
  TTF_Font* font = Font(face);
  return font ? TTF_FontAscent(font) : 0;
}

int TextRenderer::LineSkip(const FontFace& face) {
  TTF_Font* font = Font(face);
  return font ? TTF_FontLineSkip(font) : 0;
}

int TextRenderer::Advance(const FontFace& face, char32_t codepoint) {
  TTF_Font* font = Font(face);
  if (!font) return 0;
  // A decoded character fits in 21 bits, so the shifted font pointer leaves room for it.
  const uint64_t key = (reinterpret_cast<uintptr_t>(font) << 21) ^ codepoint;
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  int advance = 0;
  // A character whose metrics cannot be read counts as zero wide, and that answer is cached as
  // well.
  if (TTF_GlyphMetrics32(font, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
  advances_[key] = advance;
  return advance;
}

float TextRenderer::TextWidth(std::string_view text, int pixelSize, bool bold) {
  const FontFace face{pixelSize, bold, false};
  if (!ok_ || !Font(face)) return 0;
  int width = 0;
  for (size_t i = 0; i < text.size();) width += Advance(face, NextCodepoint(text, i));
  return static_cast<float>(width);
}

bool TextRenderer::HasGlyph(char32_t codepoint) {
  TTF_Font* font = ok_ ? Font({28, false, false}) : nullptr;
  return font && TTF_GlyphIsProvided32(font, codepoint);
}

// The caller owns the returned surface, which is null when it cannot be created. The layout's
// coordinates exclude the padding, so the glyphs are shifted by it here.
SDL_Surface* TextRenderer::Render(const TextLayout& layout, SDL_Color outline, int outlineWidth) {
  const int pad = outline.a ? outlineWidth : 0;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, layout.width + 2 * pad, layout.height + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  auto blit = [&](TTF_Font* font, const TextSegment& s, SDL_Color color, int dx, int dy, SDL_BlendMode mode) {
    SDL_Surface* glyphs = font ? TTF_RenderUTF8_Blended(font, s.text.c_str(), color) : nullptr;
    if (!glyphs) return;
    SDL_SetSurfaceBlendMode(glyphs, mode);
    SDL_Rect at{s.x + dx, s.y + dy, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, surface, &at);
    SDL_FreeSurface(glyphs);
  };
  // An outline font's image is already larger by the outline on each side, so it goes at offset 0
  // while the plain glyphs go at the pad.
  if (pad)  // the outline first, the glyphs over it
    for (const TextSegment& s : layout.segments)
      if (!s.text.empty()) blit(OutlineOf(Font(s.face), pad), s, outline, 0, 0, SDL_BLENDMODE_NONE);
  // Without an outline the glyphs are copied, not blended: blending onto the transparent
  // surface would darken their edges.
  for (const TextSegment& s : layout.segments)
    if (!s.text.empty()) blit(Font(s.face), s, ToSdl(s.color), pad, pad, pad ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return surface;
}

void TextRenderer::Draw(Painter& painter, const engine::Text& text, const PixelRect& box, float pixelScale,
                        float alpha, float angle, FloatPoint pivot) {
  if (!ok_ || text.text.empty() || text.fontSize <= 0) return;
  const int pixelSize = LabelPixelSize(text, pixelScale);
  const int boxWidth = std::max(0, static_cast<int>(std::lround(box.w)));
  const SDL_Color outline = ToSdl(text.outlineColor);
  const int outlineWidth = OutlineWidth(pixelSize);
  // The key leaves out what does not change the pixels: the colour's alpha, so a fading label
  // reuses one picture, and the vertical alignment, which Place applies later. A fully transparent
  // outline counts as none.
  Key key{text.text, pixelSize, Pack(ToSdl(Opaque(text.color))), boxWidth, static_cast<int>(text.alignment) % 3,
          text.bold, text.richText, outline.a ? Pack(outline) : 0u};
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    // Makes room before the new entry is inserted, so the entry about to be drawn cannot be the
    // one dropped.
    if (pictures_.size() >= kMaxPictures) Evict();
    const TextLayout layout = TextLayout::Of(text, pixelSize, boxWidth, *this);
    Cached cached{std::make_unique<SurfacePicture>(Render(layout, outline, outlineWidth)), frame_};
    it = pictures_.emplace(std::move(key), std::move(cached)).first;
  }
  Cached& cached = it->second;
  cached.lastFrame = frame_;
  // A failed rendering stays cached as an empty picture, so it is not tried again until the entry
  // is evicted.
  if (!cached.picture->ok()) return;

  // An outline pads the picture on every side; the glyphs stay where they would be without it.
  const float pad = outline.a ? static_cast<float>(outlineWidth) : 0;
  const FloatRect dst = TextLayout::Place(text, box, static_cast<float>(cached.picture->width()),
                                          static_cast<float>(cached.picture->height()), pad);
  // The colours are already in the picture, so the tint is white and carries just the opacity:
  // alpha 0.5 on a colour with alpha 0.5 draws at 0.25.
  const Tint tint{255, 255, 255, base::Color::ToByte(std::clamp(alpha * text.color.a, 0.0f, 1.0f))};
  painter.Draw(*cached.picture, nullptr, dst, tint, -angle, pivot, kFlipNone);
}

void TextRenderer::EndFrame() {
  ++frame_;
  Evict();
}

void TextRenderer::Evict() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // At the limit, entries go in key order whatever their age, until the map is below it: with
    // 1024 pictures the first is erased, and from then on just the stale ones.
    if (frame_ - it->second.lastFrame > kKeepFrames || pictures_.size() >= kMaxPictures) {
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render
