#pragma once
// Draws one frame of the scene through a painter, reading the node tree only.
//
// The frame fills the output with black, then, inside the letter-boxed canvas area (see
// CanvasViewport), the background colour, the street through the camera (StreetView) and
// the UI under the root UI node "Canvas" (UiDrawList) on top. Nothing is drawn outside the
// canvas area. Pictures come from a PictureSource, texts from a TextDrawer, and everything is
// painted through a Painter: on the desktop SpriteCache, TextRenderer and an SDL_Renderer (the
// window) or a surface (off-screen frames); in the browser the page's images, text and 2D
// canvas (src/web). This file and its drawing need no SDL.
//
// The renderer also answers "what is under this pixel" for the pointer (UI first, then the
// street) and measures texts for the game: InstallTextMeasure() makes TipsView measure with
// the real font until the renderer goes (or another renderer installs its own).

#include <filesystem>
#include <memory>
#include <string_view>

#include "base/Color.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "render/CanvasViewport.h"
#include "render/Painter.h"
#include "render/PictureSource.h"
#include "render/StreetView.h"
#include "render/TextDrawer.h"
#include "render/UiDrawList.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace render {

struct RendererOptions {
  std::filesystem::path fontFile;  // empty: FontLocator::Find()
  base::Color background = base::Color::Black();
};

class Renderer {
 public:
  using Options = RendererOptions;

  Renderer(std::unique_ptr<Painter> painter, std::unique_ptr<PictureSource> pictures, std::unique_ptr<TextDrawer> text,
           Options options = {});
  // The desktop's: SDL's pictures and text (SpriteCache, TextRenderer with the options' font)
  // through an SDL renderer, or into an ARGB8888 surface the renderer does not own.
  explicit Renderer(SDL_Renderer* sdl, Options options = {});
  explicit Renderer(SDL_Surface* target, Options options = {});
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  // Draws the scene into the output; the caller presents it.
  void Draw(engine::Scene& scene);
  // Rebuilds the canvas area and the draw lists without drawing (hit tests use them).
  void Layout(engine::Scene& scene);

  struct Hit {
    engine::Node* node = nullptr;  // the node whose pointer handlers receive the event
    bool inUi = false;             // the UI took the pointer (a handler, or a panel blocking it)
  };
  // The pointer target at an output pixel, laid out afresh: the UI's top-most hit, else the
  // street's top-most tappable object. Outside the canvas area nothing is hit.
  Hit HitTest(engine::Scene& scene, base::Vec2 pixel);

  // The width in pixels of a text at a font size (every character's advance), the game's
  // text-measure function.
  float MeasureText(std::string_view text, int fontSize, bool bold = false);
  void InstallTextMeasure();

  Painter& painter() { return *painter_; }
  const CanvasViewport& viewport() const { return viewport_; }
  const UiDrawList& ui() const { return ui_; }
  const StreetView& street() const { return street_; }
  TextDrawer& text() { return *text_; }
  PictureSource& sprites() { return *sprites_; }

 private:
  void DrawStreet();
  void DrawStreetOverlay(const WorldItem& item);
  void DrawUi();
  void DrawItem(const UiItem& item);
  // A sliced image in nine parts: corners at their size, edges stretched along, the middle
  // stretched both ways.
  void DrawSliced(Picture& picture, const engine::Sprite& sprite, const FloatRect& dst, Tint tint, float angle,
                  FloatPoint pivot, float scale);
  void FillRect(const FloatRect& rect, base::Color color, float alpha, float angle, FloatPoint pivot);
  // A solid mask: the rectangle (output pixels) without the hole.
  void FillAroundHole(const FloatRect& rect, const engine::MaskHole& hole, base::Color color, float alpha);

  std::unique_ptr<Painter> painter_;
  Options options_;
  CanvasViewport viewport_;
  std::unique_ptr<PictureSource> sprites_;
  std::unique_ptr<TextDrawer> text_;
  UiDrawList ui_;
  StreetView street_;
};

}  // namespace render
