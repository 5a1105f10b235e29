// render_demo: the renderer on a test scene. Opens a window (close it to end), or with
// --screenshot FILE runs the scene for a moment on a virtual clock and saves one off-screen
// frame as PNG, without a display.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "DemoScene.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"
#include "render/Window.h"

namespace {

// Returns the process's exit status: 0 only once the PNG is written, 1 with a message when SDL,
// the surface or the file fails.
int Screenshot(const std::string& file, int width, int height, double seconds) {
  std::string error;
  // Held in a local declared before the target and the renderer, so it is destroyed after both.
  auto library = render::SdlLibrary::Start(false, &error);
  if (!library) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 1;
  }
  // A virtual clock with a fixed start makes the frame depend on the seconds asked for, not on the
  // machine's speed or the time of day.
  engine::Engine engine(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
  render::OffscreenTarget target(width, height);
  if (!target.ok()) {
    std::fprintf(stderr, "render_demo: no off-screen surface of %d x %d\n", width, height);
    return 1;
  }
  // Set before the scene is built and run, so both work with the size of the canvas viewport,
  // which is computed from the output size.
  engine::Screen::SetSize(render::CanvasViewport(width, height).pixelWidth(), render::CanvasViewport(width, height).pixelHeight());
  DemoScene::Build(engine);
  engine.RunFor(seconds);
  render::Renderer renderer(target.surface());
  renderer.Draw(engine.scene());
  if (!target.SavePng(file, &error)) {
    std::fprintf(stderr, "render_demo: cannot write %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  std::printf("render_demo: %d x %d frame after %.1f s written to %s\n", width, height, seconds, file.c_str());
  return 0;
}

// Runs on the real clock. The window is opened before the scene is built, so a failure returns 1
// with nothing else to undo.
int Windowed(int width, int height, bool software, int64_t frames) {
  engine::Engine engine(engine::Clock::Wall());
  render::WindowOptions options;
  options.title = "Snack Street - render demo";
  options.width = width;
  options.height = height;
  options.software = software;
  std::string error;
  auto window = render::Window::Open(options, &error);
  if (!window) {
    std::fprintf(stderr, "render_demo: no window: %s\n", error.c_str());
    return 1;
  }
  DemoScene::Build(engine);
  render::RunOptions run;
  run.maxFrames = frames;
  // Blocks until the window closes or maxFrames is reached; either way the status is 0.
  const int64_t drawn = render::RunWindow(engine, *window, run);
  std::printf("render_demo: %lld frames drawn\n", static_cast<long long>(drawn));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Snack Street render demo"};
  std::string screenshot;
  // Zero stands for "not given": the window options receive it as it is, while a screenshot puts
  // in its own default.
  int width = 0, height = 0;
  double seconds = 1.0;
  bool software = false;
  int64_t frames = 0;
  app.add_option("--screenshot", screenshot, "draw one frame off-screen into this PNG file and exit");
  app.add_option("--width", width, "output width in pixels (screenshot: 720)")->check(CLI::Range(0, 8192));
  app.add_option("--height", height, "output height in pixels (screenshot: 1280)")->check(CLI::Range(0, 8192));
  app.add_option("--seconds", seconds, "game seconds to run before the screenshot")->check(CLI::Range(0.0, 3600.0));
  app.add_flag("--software", software, "window: SDL's software renderer instead of the GPU");
  app.add_option("--frames", frames, "window: stop after this many frames (0: until closed)")->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);
  // Each side falls back on its own, so a width of 1080 without a height gives 1080 x 1280.
  if (!screenshot.empty()) return Screenshot(screenshot, width > 0 ? width : 720, height > 0 ? height : 1280, seconds);
  return Windowed(width, height, software, frames);
}
