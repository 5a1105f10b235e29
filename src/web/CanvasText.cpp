/*
 * Text is measured on a canvas of its own and drawn on the game's canvas, both with the same font
 * string, so the widths match what appears. Draw hands this object to TextLayout as the font
 * metrics, places the resulting block in the box, then draws it segment by segment. Advances and
 * vertical metrics are cached by face and not measured again, so the page's font has to be loaded
 * before the first measurement.
 */
#include "web/CanvasText.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// The measuring context is made on the first call and keeps the font set last. The two measuring
// functions below use whatever is set, so this has to run before them.
EM_JS(void, snack_text_font, (int size, int bold, int italic), {
  Module.snackTextContext = Module.snackTextContext || document.createElement("canvas").getContext("2d");
  Module.snackTextContext.font = (italic ? "italic " : "") + (bold ? "bold " : "") + size + "px SnackCJK, sans-serif";
});
EM_JS(float, snack_text_advance, (int codepoint), {
  return Module.snackTextContext.measureText(String.fromCodePoint(codepoint)).width;
});
// Ascent and descent of the face (the font's own box, not the glyphs').
EM_JS(void, snack_text_vertical, (int size, int* ascent, int* descent), {
  const m = Module.snackTextContext.measureText("国Ag");
  const up = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : size * 0.88;
  const down = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : size * 0.24;
  HEAP32[ascent >> 2] = Math.ceil(up);
  HEAP32[descent >> 2] = Math.ceil(down);
});
// Rotation is about (px, py): the origin moves there, turns and moves back. The save and restore
// pair keeps the font, alpha and rotation from leaking into other drawing on the shared canvas.
EM_JS(void, snack_text_draw, (const char* text, int size, int bold, int italic, int r, int g, int b, float alpha,
                              float x, float y, int outline, int outR, int outG, int outB, int outA, float angle,
                              float px, float py), {
  const c = Module.snackCanvas;
  if (!c) return;
  const context = c.getContext("2d");
  context.save();
  if (angle != 0) { context.translate(px, py); context.rotate(angle * Math.PI / 180); context.translate(-px, -py); }
  context.font = (italic ? "italic " : "") + (bold ? "bold " : "") + size + "px SnackCJK, sans-serif";
  context.textBaseline = "alphabetic";
  context.globalAlpha = alpha;
  const s = UTF8ToString(text);
  if (outline > 0) {
    // Round joins keep sharp glyph corners from growing long spikes.
    context.lineJoin = "round";
    context.lineWidth = outline * 2;
    context.strokeStyle = "rgba(" + outR + "," + outG + "," + outB + "," + (outA / 255) + ")";
    context.strokeText(s, x, y);
  }
  context.fillStyle = "rgb(" + r + "," + g + "," + b + ")";
  context.fillText(s, x, y);
  context.restore();
});

namespace web {

uint64_t CanvasText::Key(const render::FontFace& face, char32_t codepoint) {
  // The code point takes the low 32 bits, italic bit 32, bold bit 33 and the size the bits from 34
  // up, so no two faces share a key.
  return (static_cast<uint64_t>(face.pixelSize) << 34) | (static_cast<uint64_t>(face.bold) << 33) |
         (static_cast<uint64_t>(face.italic) << 32) | codepoint;
}

int CanvasText::Advance(const render::FontFace& face, char32_t codepoint) {
  const uint64_t key = Key(face, codepoint);
  if (auto it = mAdvances.find(key); it != mAdvances.end()) return it->second;
  snack_text_font(face.pixelSize, face.bold, face.italic);
  // Each character is rounded on its own: three characters 9.4 wide give 27, not the 28 of their
  // rounded sum.
  const int advance = static_cast<int>(std::lround(snack_text_advance(static_cast<int>(codepoint))));
  mAdvances[key] = advance;
  return advance;
}

void CanvasText::Measure(const render::FontFace& face) {
  // Vertical metrics belong to the whole face, so code point 0 stands in the key.
  const uint64_t key = Key(face, 0);
  if (mVertical.count(key)) return;
  snack_text_font(face.pixelSize, face.bold, face.italic);
  int ascent = 0, descent = 0;
  snack_text_vertical(face.pixelSize, &ascent, &descent);
  // Where the browser reports no font box, size 20 gives an ascent of 18 (17.6 rounded up) and a
  // descent of 5 (4.8), so a line skip of 23.
  mVertical[key] = {ascent, ascent + descent};
}

int CanvasText::Ascent(const render::FontFace& face) {
  // Measure has to come first: without it the lookup below would insert a pair of zeros.
  Measure(face);
  return mVertical[Key(face, 0)].first;
}

int CanvasText::LineSkip(const render::FontFace& face) {
  Measure(face);
  return mVertical[Key(face, 0)].second;
}

float CanvasText::TextWidth(std::string_view text, int pixelSize, bool bold) {
  const render::FontFace face{pixelSize, bold, false};
  int width = 0;
  // The loop has no step of its own; NextCodepoint moves i past the character it reads.
  for (size_t i = 0; i < text.size();) width += Advance(face, render::NextCodepoint(text, i));
  return static_cast<float>(width);
}

// The test is the rounded advance of the plain face at 28 pixels, so a zero-width character counts
// as having no glyph.
bool CanvasText::HasGlyph(char32_t codepoint) { return Advance({28, false, false}, codepoint) > 0; }

void CanvasText::Draw(render::Painter&, const engine::Text& text, const render::PixelRect& box, float pixelScale,
                      float alpha, float angle, render::FloatPoint pivot) {
  if (text.text.empty() || text.fontSize <= 0) return;
  const int pixelSize = render::LabelPixelSize(text, pixelScale);
  const int boxWidth = std::max(0, static_cast<int>(std::lround(box.w)));
  const render::TextLayout layout = render::TextLayout::Of(text, pixelSize, boxWidth, *this);
  const render::Tint outline = render::ToTint(text.outlineColor);
  // A fully transparent outline takes no room. Otherwise the pad is added on both sides of the
  // block and shifts the text inwards by the same amount.
  const int pad = outline.a ? render::OutlineWidth(pixelSize) : 0;
  const render::FloatRect at = render::TextLayout::Place(text, box, static_cast<float>(layout.width + 2 * pad),
                                                         static_cast<float>(layout.height + 2 * pad), static_cast<float>(pad));
  const float shown = std::clamp(alpha * text.color.a, 0.0f, 1.0f);
  if (shown <= 0) return;
  for (const render::TextSegment& s : layout.segments) {
    if (s.text.empty()) continue;
    const float x = at.x + static_cast<float>(pad + s.x);
    // The canvas draws from the baseline, so the ascent is added to the segment's top: with the
    // block at 100, a pad of 2, s.y 0 and an ascent of 18, the baseline is at 120.
    const float y = at.y + static_cast<float>(pad + s.y + Ascent(s.face));
    // The painter's angles turn clockwise; a label's counter-clockwise.
    snack_text_draw(s.text.c_str(), s.face.pixelSize, s.face.bold, s.face.italic, s.color.r, s.color.g, s.color.b, shown, x, y,
                    pad, outline.r, outline.g, outline.b, outline.a, -angle, pivot.x, pivot.y);
  }
}

}  // namespace web
