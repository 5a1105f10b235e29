/*
 * Opens an SDL window with its renderer, turns SDL events into engine and pointer calls, and runs
 * the frame loop. RunWindow pumps events, steps the engine and then presents, so input arrives
 * before the frame it affects. Mouse and touch positions are both converted to renderer output
 * pixels before they reach PointerInput. The drawing and event code uses the window and renderer
 * unchecked, so it relies on Open having succeeded.
 */
#include "render/Window.h"

#include <algorithm>

#include "engine/Screen.h"

namespace render {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  std::unique_ptr<Window> w(new Window);
  w->library_ = SdlLibrary::Start(true, error);
  if (!w->library_) return nullptr;
  int width = options.width, height = options.height;
  // One missing size replaces both: a width of 800 with a height of 0 still gives the fitted
  // canvas, not 800 wide.
  if (width <= 0 || height <= 0) {
    // The reference canvas, scaled down to 90 % of the usable desktop height if needed.
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
    // One factor for both sides keeps the 9:16 shape, and the 1.0 stops it from growing. A usable
    // area of 1920 x 1040 gives min(1, 2.4, 0.731), so the window is about 526 x 936.
    const float fit = std::min({1.0f, usable.w * 0.9f / 720.0f, usable.h * 0.9f / 1280.0f});
    width = std::max(1, static_cast<int>(720 * fit));
    height = std::max(1, static_cast<int>(1280 * fit));
  }
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    // The reason is read before the return destroys w, because the destructor makes SDL calls of
    // its own.
    if (error) *error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, flags);
  // The second try drops the vertical sync flag along with acceleration, so a machine without a
  // GPU driver still gets a window.
  if (!w->sdlRenderer_) w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->sdlRenderer_) {
    if (error) *error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  // Asks the renderer that was really created, since the request may not have been met. RunWindow
  // relies on this to decide whether it has to wait by itself.
  if (SDL_GetRendererInfo(w->sdlRenderer_, &info) == 0) w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  w->renderer_ = std::make_unique<Renderer>(w->sdlRenderer_, options.renderer);
  w->renderer_->InstallTextMeasure();
  w->UpdateScreenSize();
  return w;
}

// Tears down in reverse order of creation: the pointer uses the renderer, which draws through the
// SDL renderer, which belongs to the window. library_ is a member, so it is released only after
// this body. The null checks cover an Open that stopped halfway.
Window::~Window() {
  pointer_.reset();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // SDL reports a failed display lookup as a negative index, which becomes display 0 here; a rate
  // of 0 means unknown and falls through to 60.
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void Window::UpdateScreenSize() {
  int w = 0, h = 0;
  // When the size can't be read, the engine keeps the screen size it had.
  if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0) return;
  const CanvasViewport vp(w, h);
  engine::Screen::SetSize(vp.pixelWidth(), vp.pixelHeight());
}

PointerInput& Window::Pointer(engine::Engine& engine) {
  // The pointer is made on first use and tied to one engine; a call with another engine replaces
  // it, dropping whatever state it held.
  if (!pointer_ || &pointer_->engine() != &engine) pointer_ = std::make_unique<PointerInput>(engine, *renderer_);
  return *pointer_;
}

base::Vec2 Window::WindowToOutput(float x, float y) const {
  // High-DPI windows have more output pixels than window coordinates.
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
  // With a 720 wide window and 1440 output pixels, x = 100 becomes 200. The max keeps a zero
  // window size from dividing.
  return {x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
          y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1))};
}

void Window::PumpEvents(engine::Engine& engine) {
  // Mouse motion is coalesced: only the last position before another event (or the end of
  // the queue) is hit-tested, however many a fast mouse reports per frame.
  SDL_Event event, motion{};
  bool moved = false;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_MOUSEMOTION) {
      motion = event;
      moved = true;
      continue;
    }
    // The held motion goes out before the event that ended it, so a press or release finds the
    // pointer where the mouse last was.
    if (moved) HandleEvent(engine, motion);
    moved = false;
    HandleEvent(engine, event);
  }
  if (moved) HandleEvent(engine, motion);
}

namespace {
// Any button other than right and middle, side buttons included, counts as left.
engine::PointerButton ButtonOf(Uint8 sdlButton) {
  return sdlButton == SDL_BUTTON_RIGHT ? engine::PointerButton::Right
         : sdlButton == SDL_BUTTON_MIDDLE ? engine::PointerButton::Middle
                                          : engine::PointerButton::Left;
}
}  // namespace

void Window::HandleEvent(engine::Engine& engine, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      engine.Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag lets only real changes through: repeated minimise events pause once, and the
          // shown event of a window that was not minimised doesn't unpause the engine.
          if (!minimized_) engine.SetPaused(true);
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          if (minimized_) engine.SetPaused(false);
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetFocus(true); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_LEAVE: Pointer(engine).Leave(); break;
        default: break;
      }
      break;
    // Touches arrive as finger events; SDL's mouse copies of them are ignored.
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Pointer(engine).Move(WindowToOutput(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID)
        Pointer(engine).Down(WindowToOutput(e.button.x, e.button.y), ButtonOf(e.button.button), e.button.timestamp);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID)
        Pointer(engine).Up(WindowToOutput(e.button.x, e.button.y), ButtonOf(e.button.button));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        int x = 0, y = 0;
        // The position comes from SDL's current mouse state, in window coordinates, so it needs
        // the same conversion as a motion event.
        SDL_GetMouseState(&x, &y);
        // A flipped wheel reports reversed signs; negating both axes gives one meaning to a
        // scroll, so a flipped y of -1 arrives as 1.
        const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Pointer(engine).Wheel(WindowToOutput(x, y), {sign * static_cast<float>(e.wheel.x), sign * static_cast<float>(e.wheel.y)});
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (fingerDown_ && e.tfinger.fingerId != finger_) break;  // the first finger is the pointer
      int ow = 1, oh = 1;
      SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
      // Finger positions are fractions of the window, so they scale straight to output pixels
      // without WindowToOutput: 0.5 of 1440 is 720.
      const base::Vec2 at{e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh)};
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_) break;
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        Pointer(engine).Down(at, engine::PointerButton::Left, e.tfinger.timestamp);
      } else if (e.type == SDL_FINGERMOTION) {
        // Once the first finger lifts, a second one still touching gets past the check above. It
        // never pressed, so its motion and release are dropped here until it touches down anew.
        if (fingerDown_) Pointer(engine).Move(at);
      } else if (fingerDown_) {
        fingerDown_ = false;
        Pointer(engine).Up(at, engine::PointerButton::Left);
        Pointer(engine).Leave();  // a lifted finger hovers nothing
      }
      break;
    }
    default:
      break;
  }
}

void Window::Present(engine::Engine& engine) {
  renderer_->Draw(engine.scene());
  SDL_RenderPresent(sdlRenderer_);
}

int64_t RunWindow(engine::Engine& engine, Window& window, const RunOptions& options) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int64_t frames = 0;
  while (!engine.quitRequested()) {
    const Uint64 start = SDL_GetPerformanceCounter();
    window.PumpEvents(engine);
    if (engine.quitRequested()) break;
    // The step runs from the start of the previous pass to the start of this one, so drawing and
    // waiting count as game time. The first step is close to zero.
    engine.Frame(static_cast<double>(start - last) / frequency);
    last = start;
    // A quit raised inside the frame ends the loop before anything more is drawn.
    if (engine.quitRequested()) break;
    if (!window.minimized()) {
      window.Present(engine);
      // Only presented frames count, so while minimised the engine still steps but maxFrames comes
      // no closer.
      ++frames;
      if (options.afterFrame) options.afterFrame(frames);
      if (options.maxFrames > 0 && frames >= options.maxFrames) break;
    }
    // Without vertical sync (or while minimised) wait out the rest of the display's frame.
    if (!window.vsync() || window.minimized()) {
      const double period = 1.0 / window.refreshRate();
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
      // At 60 Hz the period is 16.67 ms; after 4 ms of work the remaining 12.67 is cut to a 12 ms
      // delay. A pass that overran doesn't wait.
      if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
    }
  }
  return frames;
}

}  // namespace render
