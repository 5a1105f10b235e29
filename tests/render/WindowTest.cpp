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

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  EXPECT_NEAR(static_cast<double>(engine::Screen::height()) / engine::Screen::width(), 1280.0 / 720.0, 0.01);
  EXPECT_LE(engine::Screen::height(), 600);
}

TEST_F(WindowTest, LoopDrawsFramesUntilTheGameQuits) {
  engine->scene().CreateRoot("Canvas")->AddComponent<engine::Canvas>();
  int64_t seen = 0;
  render::RunOptions options;
  options.afterFrame = [&](int64_t frame) {
    seen = frame;
    if (frame == 3) engine->Quit();
  };
  EXPECT_EQ(render::RunWindow(*engine, *window, options), 3);
  EXPECT_EQ(seen, 3);
  options.afterFrame = nullptr;
  EXPECT_EQ(render::RunWindow(*engine, *window, options), 0) << "a quit game draws nothing";
}

}  // namespace
}  // namespace rendertest
