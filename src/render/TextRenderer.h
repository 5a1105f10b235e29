#pragma once
// Texts drawn with SDL_ttf in one CJK font file. A text is laid out in its box by TextLayout,
// rendered once into a picture and reused while its text, size, colour and box width stay
// the same. Fonts are opened per pixel size and style; kerning is off so that a text's width
// is the sum of its characters' advances, the same number the layout and TextWidth use. A
// label with an outline colour gets an outline of about a sixteenth of its size around
// every glyph.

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

#include "render/SurfacePicture.h"
#include "render/TextDrawer.h"
#include "render/TextLayout.h"

namespace render {

class TextRenderer final : public TextDrawer, private FontMetrics {
 public:
  explicit TextRenderer(std::filesystem::path fontFile);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer() override;

  bool ok() const override { return ok_; }
  const std::filesystem::path& fontFile() const { return fontFile_; }

  float TextWidth(std::string_view text, int pixelSize, bool bold) override;
  bool HasGlyph(char32_t codepoint) override;
  void Draw(Painter& painter, const engine::Text& text, const PixelRect& box, float pixelScale, float alpha,
            float angle, FloatPoint pivot) override;
  // Drops the pictures no frame has used for a while.
  void EndFrame() override;
  size_t cachedPictures() const { return pictures_.size(); }

 private:
  struct Cached {
    std::unique_ptr<SurfacePicture> picture;
    uint64_t lastFrame = 0;
  };
  using Key = std::tuple<std::string, int, uint32_t, int, int, bool, bool, uint32_t>;

  bool Usable(const FontFace& face) override { return Font(face) != nullptr; }
  int Advance(const FontFace& face, char32_t codepoint) override;
  int Ascent(const FontFace& face) override;
  int LineSkip(const FontFace& face) override;

  TTF_Font* Font(const FontFace& face);
  // The same face and size drawing only an outline `width` pixels wide around the glyphs.
  TTF_Font* OutlineOf(TTF_Font* font, int width);
  void Evict();
  SDL_Surface* Render(const TextLayout& layout, SDL_Color outline, int outlineWidth);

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
