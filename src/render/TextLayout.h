#pragma once
// How a label is laid out in its box, the same for every way of drawing text: rich-text runs,
// word wrap at spaces and between CJK characters (closing punctuation stays with the
// character before it), hard breaks at '\n', the nine alignments; lines that do not fit
// vertically still count, overflowing the box like the label they mimic. A text's width is
// the sum of its characters' advances (no kerning), the number TextWidth reports too. The
// font itself is the backend's, asked through FontMetrics.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Text.h"
#include "render/CanvasViewport.h"
#include "render/Painter.h"

namespace render {

struct FontFace {
  int pixelSize = 0;
  bool bold = false, italic = false;
  bool operator==(const FontFace&) const = default;
};

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // False when the backend has no font for this face (its runs are left out).
  virtual bool Usable(const FontFace& face) = 0;
  virtual int Advance(const FontFace& face, char32_t codepoint) = 0;
  virtual int Ascent(const FontFace& face) = 0;
  virtual int LineSkip(const FontFace& face) = 0;
};

// A piece of one line in one face and colour, at (x, y) from the layout's top-left corner
// (y: the top of the face's ascent).
struct TextSegment {
  FontFace face;
  std::string text;
  Tint color;
  int x = 0, y = 0, width = 0;
};

struct TextLayout {
  std::vector<TextSegment> segments;
  int width = 0, height = 0;

  // `pixelSize` is the label's font size in output pixels; `boxWidth` wraps (0: no wrap).
  static TextLayout Of(const engine::Text& label, int pixelSize, int boxWidth, FontMetrics& metrics);
  // Where a laid-out picture `width` x `height`, padded by `pad` on every side (an outline),
  // goes in `box` by the label's alignment: the glyphs stay where they would be unpadded.
  static FloatRect Place(const engine::Text& label, const PixelRect& box, float width, float height, float pad);
};

// Decodes one UTF-8 character at `i` and moves past it; malformed bytes decode as U+FFFD.
char32_t NextCodepoint(std::string_view text, size_t& i);
// The label's size in output pixels for a reference-to-output scale.
int LabelPixelSize(const engine::Text& label, float pixelScale);
// An outline's width for a label's pixel size (about a sixteenth of it).
inline int OutlineWidth(int pixelSize) { return pixelSize / 16 > 1 ? pixelSize / 16 : 1; }
Tint ToTint(base::Color color);

}  // namespace render
