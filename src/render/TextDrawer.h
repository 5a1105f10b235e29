#pragma once
// How the renderer draws labels: laid out by TextLayout's rules in every backend, drawn with
// SDL_ttf on the desktop (TextRenderer) and with the page's canvas text in the browser.

#include <string_view>

#include "engine/Text.h"
#include "render/CanvasViewport.h"
#include "render/Painter.h"

namespace render {

class TextDrawer {
 public:
  virtual ~TextDrawer() = default;
  // A font to draw with was found.
  virtual bool ok() const = 0;
  // The width in pixels of `text` (every character, tags included) at a pixel size.
  virtual float TextWidth(std::string_view text, int pixelSize, bool bold) = 0;
  virtual bool HasGlyph(char32_t codepoint) = 0;
  // Draws a label into a box of output pixels. `pixelScale` turns the label's reference font
  // sizes into output pixels; `alpha` multiplies its colour's; `angle` (degrees,
  // counter-clockwise) turns it about `pivot` (output pixels).
  virtual void Draw(Painter& painter, const engine::Text& text, const PixelRect& box, float pixelScale, float alpha,
                    float angle, FloatPoint pivot) = 0;
  // Called once per frame (caches drop what no frame used for a while).
  virtual void EndFrame() {}
};

}  // namespace render
