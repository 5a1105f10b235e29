#pragma once
// Draws one frame of the scene into an SDL renderer, reading the node tree only.
//
// The frame fills the output with black, then, inside the letter-boxed canvas area (see
// CanvasViewport), the background colour, the street through the camera (StreetView) and
// the UI under the root UI node "Canvas" (UiDrawList) on top. Nothing is drawn outside the
// canvas area. Pictures come from SpriteCache, texts from TextRenderer. It paints through an
// SDL_Renderer (the window) or straight into a surface (off-screen frames), see Painter.
//
// The renderer also answers "what is under this pixel" for the pointer (UI first, then the
// street) and measures texts for the game: InstallTextMeasure() makes TipsView measure with
// the real font until the renderer goes (or another renderer installs its own).

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "base/Color.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "render/CanvasViewport.h"
#include "render/Painter.h"
#include "render/SpriteCache.h"
#include "render/StreetView.h"
#include "render/TextRenderer.h"
#include "render/UiDrawList.h"

namespace render {

struct RendererOptions {
  std::filesystem::path fontFile;  // empty: FontLocator::Find()
  base::Color background = base::Color::Black();
};

class Renderer {
 public:
  using Options = RendererOptions;

  explicit Renderer(SDL_Renderer* sdl, Options options = {});
  // Paints into an ARGB8888 surface the renderer does not own.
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
  TextRenderer& text() { return *text_; }
  SpriteCache& sprites() { return sprites_; }

 private:
  void DrawStreet();
  void DrawStreetOverlay(const WorldItem& item);
  void DrawUi();
  void DrawItem(const UiItem& item);
  // A sliced image in nine parts: corners at their size, edges stretched along, the middle
  // stretched both ways.
  void DrawSliced(Picture& picture, const engine::Sprite& sprite, const SDL_FRect& dst, SDL_Color tint, float angle,
                  SDL_FPoint pivot, float scale);
  Renderer(std::unique_ptr<Painter> painter, Options options);
  void FillRect(const SDL_FRect& rect, base::Color color, float alpha, float angle, SDL_FPoint pivot);
  // A solid mask: the rectangle (output pixels) without the hole.
  void FillAroundHole(const SDL_FRect& rect, const engine::MaskHole& hole, base::Color color, float alpha);

  std::unique_ptr<Painter> painter_;
  Options options_;
  CanvasViewport viewport_;
  SpriteCache sprites_;
  std::unique_ptr<TextRenderer> text_;
  UiDrawList ui_;
  StreetView street_;
};

}  // namespace render
