/*
 * Starts SDL, draws the scene once into a surface in memory and writes that surface to a file.
 */
#include "Screenshot.h"

#include <cstdlib>

#include "engine/Screen.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"

bool SaveScreenshot(engine::Engine& engine, const std::filesystem::path& file, std::string* error) {
  // Off-screen drawing needs no display.
  setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
  // Declared before the target, so SDL is shut down only after the target has been released.
  auto library = render::SdlLibrary::Start(/*video=*/true, error);
  if (!library) return false;
  const int width = engine::Screen::kReferenceWidth, height = engine::Screen::kReferenceHeight;
  render::OffscreenTarget target(width, height);
  if (!target.ok()) {
    if (error) *error = "no off-screen target";
    return false;
  }
  engine::Screen::SetSize(width, height);
  {
    // The inner scope destroys the renderer before the surface is saved.
    render::Renderer renderer(target.surface());
    renderer.Draw(engine.scene());
  }
  return target.SavePng(file, error);
}
