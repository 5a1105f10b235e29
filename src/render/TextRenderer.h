#pragma once
// Texts drawn with SDL_ttf in one CJK font file. A text is laid out in its box (rich-text
// runs, word wrap at spaces and between CJK characters, hard breaks at '\n', the nine
// alignments; lines that do not fit vertically still draw, overflowing the box like the
// label they mimic), rendered once into a picture and reused while its text, size, colour
// and box width stay the same. Fonts are opened per pixel size and style; kerning is off so
// that a text's width is the sum of its characters' advances, the same number the layout
// and TextWidth use. A label with an outline colour gets an outline of about a sixteenth of
// its size around every glyph.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Text.h"
#include "render/CanvasViewport.h"
#include "render/Painter.h"
#include "render/Picture.h"
#include "render/RichText.h"

namespace render {

class TextRenderer {
 public:
  explicit TextRenderer(std::filesystem::path fontFile);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  bool ok() const { return ok_; }
  const std::filesystem::path& fontFile() const { return fontFile_; }

  // The width in pixels of `text` (every character, tags included) at a pixel size.
  float TextWidth(std::string_view text, int pixelSize, bool bold);
  bool HasGlyph(char32_t codepoint);

  // Draws a label into a box of output pixels. `pixelScale` turns the label's reference font
  // sizes into output pixels; `alpha` multiplies its colour's; `angle` (degrees,
  // counter-clockwise) turns it about `pivot` (output pixels).
  void Draw(Painter& painter, const engine::Text& text, const PixelRect& box, float pixelScale, float alpha,
            float angle, SDL_FPoint pivot);

  // Drops the pictures no frame has used for a while; call once per frame.
  void EndFrame();
  size_t cachedPictures() const { return pictures_.size(); }

 private:
  struct Segment {
    TTF_Font* font = nullptr;
    std::string text;
    SDL_Color color{};
    int x = 0, y = 0, width = 0;
  };
  struct Layout {
    std::vector<Segment> segments;
    int width = 0, height = 0;
  };
  struct Cached {
    std::unique_ptr<Picture> picture;
    uint64_t lastFrame = 0;
  };
  using Key = std::tuple<std::string, int, uint32_t, int, int, bool, bool, uint32_t>;

  TTF_Font* Font(int pixelSize, bool bold, bool italic);
  // The same face and size drawing only an outline `width` pixels wide around the glyphs.
  TTF_Font* OutlineOf(TTF_Font* font, int width);
  void Evict();
  int Advance(TTF_Font* font, char32_t codepoint);
  Layout LayOut(const engine::Text& text, int pixelSize, int boxWidth);
  SDL_Surface* Render(const Layout& layout, SDL_Color outline, int outlineWidth);

  std::filesystem::path fontFile_;
  bool ok_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<TTF_Font*, int> fontKeys_;
  std::map<int, TTF_Font*> outlineFonts_;
  std::unordered_map<uint64_t, int> advances_;
  std::map<Key, Cached> pictures_;
  uint64_t frame_ = 0;
};

}  // namespace render
