// The desktop's renderers: SDL_image's pictures and SDL_ttf's text, painted through an SDL
// renderer (the window) or straight into a surface (off-screen frames).

#include "render/FontLocator.h"
#include "render/Renderer.h"
#include "render/SdlPainter.h"
#include "render/SpriteCache.h"
#include "render/SurfacePainter.h"
#include "render/TextRenderer.h"

namespace render {
namespace {

std::unique_ptr<TextDrawer> DesktopText(const RendererOptions& options) {
  return std::make_unique<TextRenderer>(options.fontFile.empty() ? FontLocator::Find() : options.fontFile);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Options options)
    : Renderer(std::make_unique<SdlPainter>(sdl), std::make_unique<SpriteCache>(), DesktopText(options), options) {}

Renderer::Renderer(SDL_Surface* target, Options options)
    : Renderer(std::make_unique<SurfacePainter>(target), std::make_unique<SpriteCache>(), DesktopText(options), options) {}

}  // namespace render
