// The window on SDL's dummy video driver (no display needed): its events reach the engine's
// pause, focus and quit, and the loop draws frames until told to stop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/UiComponents.h"
#include "render/Window.h"

namespace rendertest {
namespace {

// Feeds hand-built SDL events straight into the window and checks what reaches the engine:
// listener calls, button clicks and the number of frames the loop draws. Each test gets its own
// engine on a virtual clock and then a window; the engine's listeners append words to one shared
// list, so order and repeats can both be checked. The video driver has to be chosen before the
// window opens.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already set in the environment, so a run can still be pointed at
    // another one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    engine->MakeCurrent();
    std::string error;
    window = render::Window::Open({}, &error);
    ASSERT_TRUE(window) << error;
    engine->onApplicationPause.AddListener([this](bool p) { events.push_back(p ? "pause" : "resume"); });
    engine->onApplicationFocus.AddListener([this](bool f) { events.push_back(f ? "focus" : "blur"); });
    engine->onApplicationQuit.AddListener([this] { events.push_back("quit"); });
  }
  void TearDown() override {
    window.reset();
    engine.reset();
    // The screen size is static and outlives the fixture, so the reference size is put back for
    // whatever test runs next in this process.
    engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
  }
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    window->HandleEvent(*engine, e);
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<render::Window> window;
  std::vector<std::string> events;
};

TEST_F(WindowTest, WindowEventsBecomePauseFocusAndQuit) {
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // reported once
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_RESTORED);   // not minimised any more: nothing
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  window->HandleEvent(*engine, quit);
  // Comparing the whole list also catches repeats and wrong order: seven events go in, five words
  // come out.
  EXPECT_EQ(events, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(WindowTest, OpensPortraitAndTellsTheGameTheCanvasSize) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl(), &w, &h);
  EXPECT_GT(h, w);
  EXPECT_NEAR(static_cast<double>(engine::Screen::height()) / engine::Screen::width(), 1280.0 / 720.0, 0.01);
  SDL_SetWindowSize(window->sdl(), 800, 600);  // landscape: the canvas is letter-boxed inside
  window->UpdateScreenSize();
  // A canvas 600 high would be 337.5 wide; rounded to 337 or 338 the ratio is 1.780 or 1.775, both
  // within 0.01 of 1.778.
  EXPECT_NEAR(static_cast<double>(engine::Screen::height()) / engine::Screen::width(), 1280.0 / 720.0, 0.01);
  // The ratio alone would also hold for a canvas taller than the window.
  EXPECT_LE(engine::Screen::height(), 600);
}

TEST_F(WindowTest, TouchesAndMouseClicksReachButtonsOnce) {
  engine::Node* canvas = engine->scene().CreateRoot("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::Node* button = canvas->AddChild("Btn_Centre");
  button->rect().sizeDelta = {200, 200};
  button->AddComponent<engine::Image>();
  int clicks = 0;
  button->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl(), &w, &h);

  // SDL gives finger positions as fractions of the window, so 0.5, 0.5 is the centre at any size;
  // mouse positions are in window coordinates, hence w / 2 and h / 2 below.
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    window->HandleEvent(*engine, e);
  };
  auto mouse = [&](Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    window->HandleEvent(*engine, e);
  };
  // A tap with the first finger, a second finger meanwhile, and SDL's mouse copy of the tap.
  finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);
  mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, w / 2, h / 2);
  finger(SDL_FINGERUP, 2, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, w / 2, h / 2);
  engine->Step();
  // Three presses and releases landed on the button's centre, yet only the first finger's may
  // count.
  EXPECT_EQ(clicks, 1);
  // A real mouse click at the centre, then one near the top edge.
  mouse(SDL_MOUSEBUTTONDOWN, 0, w / 2, h / 2);
  mouse(SDL_MOUSEBUTTONUP, 0, w / 2, h / 2);
  mouse(SDL_MOUSEBUTTONDOWN, 0, w / 2, 2);
  mouse(SDL_MOUSEBUTTONUP, 0, w / 2, 2);
  engine->Step();
  // Only the centre click adds one; the other, 2 below the top edge, misses the 200 x 200 button.
  EXPECT_EQ(clicks, 2);
}

TEST_F(WindowTest, LoopDrawsFramesUntilTheGameQuits) {
  engine->scene().CreateRoot("Canvas")->AddComponent<engine::Canvas>();
  int64_t seen = 0;
  render::RunOptions options;
  options.afterFrame = [&](int64_t frame) {
    seen = frame;
    if (frame == 3) engine->Quit();
  };
  // Quitting from frame 3's callback ends the loop with that frame: the result counts frames
  // drawn, and no fourth is begun.
  EXPECT_EQ(render::RunWindow(*engine, *window, options), 3);
  EXPECT_EQ(seen, 3);
  // Without the callback, only the quit left over from the first run can end the second.
  options.afterFrame = nullptr;
  EXPECT_EQ(render::RunWindow(*engine, *window, options), 0) << "a quit game draws nothing";
}

}  // namespace
}  // namespace rendertest
