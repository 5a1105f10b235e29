#pragma once
// The game's desktop window: portrait, 720 x 1280 scaled down to fit the desktop's usable
// area, resizable (the canvas stays letter-boxed inside), with its renderer and pointer.
//
// Its event pump feeds the engine: closing the window -> Engine::Quit; minimising ->
// SetPaused(true), restoring -> SetPaused(false); focus lost / gained -> SetFocus(false /
// true); mouse and touch -> PointerInput. The engine's Screen is the canvas area's pixel
// size, set when the window opens and whenever it changes size.
//
// RunWindow drives the engine from the wall clock: events, Engine::Frame(real seconds),
// draw, present, paced by vertical sync or, without it, by the display's refresh rate.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "render/PointerInput.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"

namespace render {

struct WindowOptions {
  std::string title = "Snack Street";
  int width = 0;  // 0: the reference canvas scaled to fit the desktop
  int height = 0;
  bool vsync = true;
  bool software = false;  // SDL's software renderer instead of the accelerated one
  Renderer::Options renderer;
};

class Window {
 public:
  // Null, with the reason in `error`, when there is no display or no renderer.
  static std::unique_ptr<Window> Open(const WindowOptions& options = {}, std::string* error = nullptr);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  SDL_Window* sdl() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
  Renderer& renderer() { return *renderer_; }
  bool minimized() const { return minimized_; }
  bool vsync() const { return vsync_; }
  // The display's refresh rate in Hz (60 when it does not say).
  int refreshRate() const;

  // Handles every pending event for `engine`.
  void PumpEvents(engine::Engine& engine);
  // Handles one event (exposed so the pump's rules can be driven directly).
  void HandleEvent(engine::Engine& engine, const SDL_Event& event);
  // Draws the scene and shows it.
  void Present(engine::Engine& engine);
  // Sets engine::Screen to the canvas area of the current output size.
  void UpdateScreenSize();

 private:
  Window() = default;
  PointerInput& Pointer(engine::Engine& engine);
  base::Vec2 WindowToOutput(float x, float y) const;

  std::unique_ptr<SdlLibrary> library_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<PointerInput> pointer_;
  bool minimized_ = false;
  bool vsync_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

struct RunOptions {
  int64_t maxFrames = 0;                    // 0: until the engine quits
  std::function<void(int64_t frame)> afterFrame;  // after each presented frame
};

// Runs the window loop until the engine quits (or maxFrames); returns the frames drawn.
int64_t RunWindow(engine::Engine& engine, Window& window, const RunOptions& options = {});

}  // namespace render
