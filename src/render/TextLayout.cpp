/*
 * Turns a label into positioned segments of one style, asking the backend's FontMetrics for every
 * measure. The layout goes through stages: the text becomes runs, runs become unbreakable pieces,
 * pieces fill lines, and lines become segments aligned within the widest line. Place then puts the
 * finished block, with any outline padding, into the label's box. Nothing is kept between calls.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "render/RichText.h"

namespace render {
namespace {

// Characters after which a line may break on their own: ideographs, kana, full-width forms.
bool IsCjk(char32_t cp) { return cp >= 0x2E80; }

// Closing punctuation never starts a line: it stays with the character before it.
bool NoLineStart(char32_t cp) {
  static constexpr std::u32string_view kClosing = U"，。！？、；：）」』》〉】…%,.!?;:)]}";
  return kClosing.find(cp) != std::u32string_view::npos;
}

// The label's own colour is drawn opaque; its alpha is applied when the text is drawn.
base::Color Opaque(base::Color c) { return {c.r, c.g, c.b, 1}; }

bool SameTint(Tint a, Tint b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// Needs i < s.size(). The lead byte tells how many continuation bytes follow, and each adds six
// bits: E4 B8 AD starts with 4, becomes 0x138, then 0x4E2D. A malformed or cut-off sequence
// consumes a single byte, so a loop over the text always advances and picks up again at the next
// byte.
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

int LabelPixelSize(const engine::Text& label, float pixelScale) {
  return std::max(1, static_cast<int>(std::lround(label.fontSize * pixelScale)));
}

Tint ToTint(base::Color c) {
  return {base::Color::ToByte(c.r), base::Color::ToByte(c.g), base::Color::ToByte(c.b), base::Color::ToByte(c.a)};
}

TextLayout TextLayout::Of(const engine::Text& label, int pixelSize, int boxWidth, FontMetrics& metrics) {
  std::vector<TextRun> runs;
  if (label.richText) {
    runs = RichText::Parse(label.text);
  } else {
    runs.push_back({label.text, {}, {}, false, false});
  }
  // Run sizes are in the label's reference units and grow with it: a label of size 20 laid out at
  // 30 pixels scales by 1.5, so a run of size 40 becomes 60.
  const float sizeScale = label.fontSize > 0 ? static_cast<float>(pixelSize) / static_cast<float>(label.fontSize) : 1;

  // Pieces: the smallest units a line is filled with (a word, a space, one CJK character).
  struct Piece {
    FontFace face;
    Tint color;
    std::string text;
    int width = 0;
    bool space = false, newline = false;
  };
  std::vector<Piece> pieces;
  for (const TextRun& run : runs) {
    const int size = run.size ? std::max(1, static_cast<int>(std::lround(*run.size * sizeScale))) : pixelSize;
    const FontFace face{std::clamp(size, 1, 1000), label.bold || run.bold, run.italic};
    if (!metrics.Usable(face)) continue;
    const Tint color = ToTint(run.color.value_or(Opaque(label.color)));
    const std::string_view s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      const size_t start = i;
      const char32_t cp = NextCodepoint(s, i);
      if (cp == '\n') {
        pieces.push_back({face, color, {}, 0, false, true});
        continue;
      }
      const bool space = cp == ' ' || cp == '\t';
      // A tab is measured and stored as one space, so the width matches the text that is drawn.
      const int advance = metrics.Advance(face, space ? U' ' : cp);
      const bool sameStyle = !pieces.empty() && pieces.back().face == face && SameTint(pieces.back().color, color);
      const bool afterText = !pieces.empty() && !pieces.back().space && !pieces.back().newline && !pieces.back().text.empty();
      // Decides where a line may break, since breaks fall between pieces. "Hi，中文。" becomes "Hi，",
      // "中" and "文。": ASCII letters join, a CJK character starts a new piece, and closing
      // punctuation sticks to what precedes it. A change of face or colour also starts a new
      // piece, because a piece has one style.
      const bool joins = !space && afterText && sameStyle &&
                         ((!IsCjk(cp) && static_cast<unsigned char>(pieces.back().text.back()) < 0x80) || NoLineStart(cp));
      if (joins) {
        pieces.back().text.append(s.substr(start, i - start));
        pieces.back().width += advance;
      } else {
        pieces.push_back({face, color, std::string(space ? " " : s.substr(start, i - start)), advance, space, false});
      }
    }
  }

  // Greedy line fill; spaces at the start of a wrapped line are dropped.
  struct Line {
    // These point into the pieces vector, which must not grow once lines are being filled.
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
    // The first piece of a line is taken whatever its width, so a word wider than the box
    // overflows instead of leaving an empty line. A space does not cause a wrap; it may run past
    // the edge and is trimmed below.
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

  TextLayout layout;
  int maxWidth = 0;
  for (auto& line : lines) maxWidth = std::max(maxWidth, line.width);
  // At least one pixel, as with the height below, so a text without visible pieces still has a
  // size a surface can be made with.
  layout.width = std::max(maxWidth, 1);
  const int h = static_cast<int>(label.alignment) % 3;  // 0 left, 1 centre, 2 right
  const FontFace base{std::clamp(pixelSize, 1, 1000), label.bold, false};
  const bool baseUsable = metrics.Usable(base);
  int y = 0;
  for (auto& line : lines) {
    int ascent = 0, skip = 0;
    for (const Piece* p : line.pieces) {
      ascent = std::max(ascent, metrics.Ascent(p->face));
      skip = std::max(skip, metrics.LineSkip(p->face));
    }
    // An empty line, as between two '\n', has no piece to measure and takes its height from the
    // label's own face.
    if (line.pieces.empty() && baseUsable) {
      ascent = metrics.Ascent(base);
      skip = metrics.LineSkip(base);
    }
    int x = h == 0 ? 0 : h == 1 ? (layout.width - line.width) / 2 : layout.width - line.width;
    // Faces of different size share a baseline: with ascents 20 and 12 in one line, the smaller
    // one starts 8 pixels lower.
    for (const Piece* p : line.pieces) {
      // Neighbouring pieces of one style become one segment: fewer glyph renders.
      const int top = y + ascent - metrics.Ascent(p->face);
      TextSegment* last = layout.segments.empty() ? nullptr : &layout.segments.back();
      if (last && last->face == p->face && SameTint(last->color, p->color) && last->y == top && last->x + last->width == x) {
        last->text += p->text;
        last->width += p->width;
      } else {
        layout.segments.push_back({p->face, p->text, p->color, x, top, p->width});
      }
      x += p->width;
    }
    y += skip;
  }
  layout.height = std::max(y, 1);
  return layout;
}

// The alignment is row * 3 + column, so 5 is middle right. The unpadded size is aligned first and
// the pad subtracted after: for a box at x 10, 200 wide, a centred picture of width 104 with pad 2
// lands at 10 + 50 - 2 = 58, and its glyphs at 60.
FloatRect TextLayout::Place(const engine::Text& label, const PixelRect& box, float width, float height, float pad) {
  const int h = static_cast<int>(label.alignment) % 3, v = static_cast<int>(label.alignment) / 3;
  const float inner = width - 2 * pad, innerH = height - 2 * pad;
  return {(h == 0 ? box.x : h == 1 ? box.x + (box.w - inner) / 2 : box.x + box.w - inner) - pad,
          (v == 0 ? box.y : v == 1 ? box.y + (box.h - innerH) / 2 : box.y + box.h - innerH) - pad, width, height};
}

}  // namespace render
