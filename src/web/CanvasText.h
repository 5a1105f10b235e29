#pragma once
// Labels in the browser: laid out by TextLayout with the page's font metrics (measureText of
// each character, so widths add up as on the desktop) and drawn with the canvas's text, an
// outline stroked under the glyphs where the label has one. The font is the page's
// "SnackCJK" face (the game's CJK font, loaded by the page), then the system's.

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "render/TextDrawer.h"
#include "render/TextLayout.h"

namespace web {

class CanvasText final : public render::TextDrawer, private render::FontMetrics {
 public:
  bool ok() const override { return true; }
  float TextWidth(std::string_view text, int pixelSize, bool bold) override;
  bool HasGlyph(char32_t codepoint) override;
  void Draw(render::Painter& painter, const engine::Text& text, const render::PixelRect& box, float pixelScale,
            float alpha, float angle, render::FloatPoint pivot) override;

 private:
  bool Usable(const render::FontFace&) override { return true; }
  int Advance(const render::FontFace& face, char32_t codepoint) override;
  int Ascent(const render::FontFace& face) override;
  int LineSkip(const render::FontFace& face) override;
  void Measure(const render::FontFace& face);

  static uint64_t Key(const render::FontFace& face, char32_t codepoint);
  std::unordered_map<uint64_t, int> mAdvances;
  std::unordered_map<uint64_t, std::pair<int, int>> mVertical;  // face -> ascent, line skip
};

}  // namespace web
