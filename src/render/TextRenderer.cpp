#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Log.h"

namespace render {
namespace {

constexpr uint64_t kKeepFrames = 120;
constexpr size_t kMaxPictures = 1024;

// Decodes one UTF-8 character at `i` and moves past it; malformed bytes decode as U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return extra == 0 ? b : 0xFFFD;
  }
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// Characters after which a line may break on their own: ideographs, kana, full-width forms.
bool IsCjk(char32_t cp) { return cp >= 0x2E80; }

// Closing punctuation never starts a line: it stays with the character before it.
bool NoLineStart(char32_t cp) {
  static constexpr std::u32string_view kClosing = U"，。！？、；：）」』》〉】…%,.!?;:)]}";
  return kClosing.find(cp) != std::u32string_view::npos;
}

SDL_Color ToSdl(base::Color c) {
  return {base::Color::ToByte(c.r), base::Color::ToByte(c.g), base::Color::ToByte(c.b), base::Color::ToByte(c.a)};
}

// The label's own colour is drawn opaque; its alpha is applied when the picture is drawn.
base::Color Opaque(base::Color c) { return {c.r, c.g, c.b, 1}; }

uint32_t Pack(SDL_Color c) { return (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a; }

}  // namespace

TextRenderer::TextRenderer(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
  if (fontFile_.empty()) {
    engine::Log::Error("render: no CJK font found (install fonts-wqy-microhei or set SNACK_FONT); texts are not drawn");
    return;
  }
  ok_ = Font(28, false, false) != nullptr;
}

TextRenderer::~TextRenderer() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  for (auto& [key, font] : outlineFonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold, bool italic) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  const int key = pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = fontFile_.empty() ? nullptr : TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) {
    engine::Log::Error(std::string("render: cannot open font ") + fontFile_.string() + ": " + TTF_GetError());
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

int TextRenderer::Advance(TTF_Font* font, char32_t codepoint) {
  const uint64_t key = (reinterpret_cast<uintptr_t>(font) << 21) ^ codepoint;
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  int advance = 0;
  if (TTF_GlyphMetrics32(font, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
  advances_[key] = advance;
  return advance;
}

float TextRenderer::TextWidth(std::string_view text, int pixelSize, bool bold) {
  TTF_Font* font = ok_ ? Font(pixelSize, bold, false) : nullptr;
  if (!font) return 0;
  int width = 0;
  for (size_t i = 0; i < text.size();) width += Advance(font, NextCodepoint(text, i));
  return static_cast<float>(width);
}

bool TextRenderer::HasGlyph(char32_t codepoint) {
  TTF_Font* font = ok_ ? Font(28, false, false) : nullptr;
  return font && TTF_GlyphIsProvided32(font, codepoint);
}

TextRenderer::Layout TextRenderer::LayOut(const engine::Text& label, int pixelSize, int boxWidth) {
  std::vector<TextRun> runs;
  if (label.richText) {
    runs = RichText::Parse(label.text);
  } else {
    runs.push_back({label.text, {}, {}, false, false});
  }
  const float sizeScale = label.fontSize > 0 ? static_cast<float>(pixelSize) / static_cast<float>(label.fontSize) : 1;

  // Pieces: the smallest units a line is filled with (a word, a space, one CJK character).
  struct Piece {
    TTF_Font* font;
    SDL_Color color;
    std::string text;
    int width = 0;
    bool space = false, newline = false;
  };
  std::vector<Piece> pieces;
  for (const TextRun& run : runs) {
    const int size = run.size ? std::max(1, static_cast<int>(std::lround(*run.size * sizeScale))) : pixelSize;
    TTF_Font* font = Font(size, label.bold || run.bold, run.italic);
    if (!font) continue;
    const SDL_Color color = ToSdl(run.color.value_or(Opaque(label.color)));
    const std::string_view s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      const size_t start = i;
      const char32_t cp = NextCodepoint(s, i);
      if (cp == '\n') {
        pieces.push_back({font, color, {}, 0, false, true});
        continue;
      }
      const bool space = cp == ' ' || cp == '\t';
      const int advance = Advance(font, space ? U' ' : cp);
      const bool sameStyle = !pieces.empty() && pieces.back().font == font && Pack(pieces.back().color) == Pack(color);
      const bool afterText = !pieces.empty() && !pieces.back().space && !pieces.back().newline && !pieces.back().text.empty();
      const bool joins = !space && afterText && sameStyle &&
                         ((!IsCjk(cp) && static_cast<unsigned char>(pieces.back().text.back()) < 0x80) || NoLineStart(cp));
      if (joins) {
        pieces.back().text.append(s.substr(start, i - start));
        pieces.back().width += advance;
      } else {
        pieces.push_back({font, color, std::string(space ? " " : s.substr(start, i - start)), advance, space, false});
      }
    }
  }

  // Greedy line fill; spaces at the start of a wrapped line are dropped.
  struct Line {
    std::vector<const Piece*> pieces;
    int width = 0;
  };
  std::vector<Line> lines(1);
  for (const Piece& p : pieces) {
    if (p.newline) {
      lines.emplace_back();
      continue;
    }
    Line& line = lines.back();
    if (!line.pieces.empty() && boxWidth > 0 && line.width + p.width > boxWidth && !p.space) {
      lines.emplace_back();
    } else if (line.pieces.empty() && p.space && lines.size() > 1 && !lines[lines.size() - 2].pieces.empty()) {
      continue;
    }
    lines.back().pieces.push_back(&p);
    lines.back().width += p.width;
  }
  for (Line& line : lines)  // trailing spaces do not count for alignment
    while (!line.pieces.empty() && line.pieces.back()->space) {
      line.width -= line.pieces.back()->width;
      line.pieces.pop_back();
    }

  Layout layout;
  int maxWidth = 0;
  for (auto& line : lines) maxWidth = std::max(maxWidth, line.width);
  layout.width = std::max(maxWidth, 1);
  const int h = static_cast<int>(label.alignment) % 3;  // 0 left, 1 centre, 2 right
  TTF_Font* base = Font(pixelSize, label.bold, false);
  int y = 0;
  for (auto& line : lines) {
    int ascent = 0, skip = 0;
    for (const Piece* p : line.pieces) {
      ascent = std::max(ascent, TTF_FontAscent(p->font));
      skip = std::max(skip, TTF_FontLineSkip(p->font));
    }
    if (line.pieces.empty() && base) {
      ascent = TTF_FontAscent(base);
      skip = TTF_FontLineSkip(base);
    }
    int x = h == 0 ? 0 : h == 1 ? (layout.width - line.width) / 2 : layout.width - line.width;
    for (const Piece* p : line.pieces) {
      // Neighbouring pieces of one style become one segment: fewer glyph renders.
      Segment* last = layout.segments.empty() ? nullptr : &layout.segments.back();
      if (last && last->font == p->font && Pack(last->color) == Pack(p->color) && last->y == y + ascent - TTF_FontAscent(p->font) &&
          last->x + last->width == x) {
        last->text += p->text;
        last->width += p->width;
      } else {
        layout.segments.push_back({p->font, p->text, p->color, x, y + ascent - TTF_FontAscent(p->font), p->width});
      }
      x += p->width;
    }
    y += skip;
  }
  layout.height = std::max(y, 1);
  return layout;
}

SDL_Surface* TextRenderer::Render(const Layout& layout, SDL_Color outline, int outlineWidth) {
  const int pad = outline.a ? outlineWidth : 0;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, layout.width + 2 * pad, layout.height + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  auto blit = [&](TTF_Font* font, const Segment& s, SDL_Color color, int dx, int dy, SDL_BlendMode mode) {
    SDL_Surface* glyphs = font ? TTF_RenderUTF8_Blended(font, s.text.c_str(), color) : nullptr;
    if (!glyphs) return;
    SDL_SetSurfaceBlendMode(glyphs, mode);
    SDL_Rect at{s.x + dx, s.y + dy, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, surface, &at);
    SDL_FreeSurface(glyphs);
  };
  if (pad)  // the outline first, the glyphs over it
    for (const Segment& s : layout.segments)
      if (!s.text.empty()) blit(OutlineOf(s.font, pad), s, outline, 0, 0, SDL_BLENDMODE_NONE);
  // Without an outline the glyphs are copied, not blended: blending onto the transparent
  // surface would darken their edges.
  for (const Segment& s : layout.segments)
    if (!s.text.empty()) blit(s.font, s, s.color, pad, pad, pad ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return surface;
}

void TextRenderer::Draw(Painter& painter, const engine::Text& text, const PixelRect& box, float pixelScale,
                        float alpha, float angle, SDL_FPoint pivot) {
  if (!ok_ || text.text.empty() || text.fontSize <= 0) return;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * pixelScale)));
  const int boxWidth = std::max(0, static_cast<int>(std::lround(box.w)));
  const SDL_Color outline = ToSdl(text.outlineColor);
  const int outlineWidth = std::max(1, pixelSize / 16);
  Key key{text.text, pixelSize, Pack(ToSdl(Opaque(text.color))), boxWidth, static_cast<int>(text.alignment) % 3,
          text.bold, text.richText, outline.a ? Pack(outline) : 0u};
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    if (pictures_.size() >= kMaxPictures) Evict();
    const Layout layout = LayOut(text, pixelSize, boxWidth);
    Cached cached{std::make_unique<Picture>(Render(layout, outline, outlineWidth)), frame_};
    it = pictures_.emplace(std::move(key), std::move(cached)).first;
  }
  Cached& cached = it->second;
  cached.lastFrame = frame_;
  if (!cached.picture->ok()) return;

  const int h = static_cast<int>(text.alignment) % 3, v = static_cast<int>(text.alignment) / 3;
  const float w = static_cast<float>(cached.picture->width()), ht = static_cast<float>(cached.picture->height());
  // An outline pads the picture on every side; the glyphs stay where they would be without it.
  const float pad = outline.a ? static_cast<float>(outlineWidth) : 0;
  const float inner = w - 2 * pad, innerH = ht - 2 * pad;
  SDL_FRect dst{(h == 0 ? box.x : h == 1 ? box.x + (box.w - inner) / 2 : box.x + box.w - inner) - pad,
                (v == 0 ? box.y : v == 1 ? box.y + (box.h - innerH) / 2 : box.y + box.h - innerH) - pad, w, ht};
  const SDL_Color tint{255, 255, 255, base::Color::ToByte(std::clamp(alpha * text.color.a, 0.0f, 1.0f))};
  painter.Draw(*cached.picture, nullptr, dst, tint, -angle, pivot, SDL_FLIP_NONE);
}

void TextRenderer::EndFrame() {
  ++frame_;
  Evict();
}

void TextRenderer::Evict() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastFrame > kKeepFrames || pictures_.size() >= kMaxPictures) {
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render
