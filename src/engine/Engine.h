#pragma once
// The engine instance: clock, scene, timers, tweens and the main-thread queue, and the
// frame function that drives them.
//
// One frame: input -> main-thread work -> per-frame hooks -> timers -> tweens -> deferred
// destroys; the renderer then reads the tree. Game logic advances in fixed steps of 1/60 s
// taken from an accumulator, so a run is the same whatever the frame rate; a slow frame
// catches up at most kMaxCatchUpSteps steps and drops the rest.
//
// The game reaches the running engine through Engine::Current(). Tests and headless runs
// build an Engine on a virtual clock and drive it with RunFor(); the window builds one on
// the wall clock and calls Frame() with the real frame time.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/Clock.h"
#include "engine/MainThreadQueue.h"
#include "engine/PointerEvent.h"
#include "engine/Scene.h"
#include "engine/TimerScheduler.h"
#include "engine/TweenManager.h"
#include "engine/UiEvent.h"

namespace engine {

class Engine {
 public:
  static constexpr double kFixedStep = 1.0 / 60.0;
  static constexpr int kMaxCatchUpSteps = 10;

  explicit Engine(std::unique_ptr<Clock> clock);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine the game runs on; there is exactly one while the game runs.
  static Engine& Current();
  static Engine* TryCurrent();
  // Makes this engine the current one (the constructor does so when there is none).
  void MakeCurrent();

  // Window: real seconds since the last frame; runs as many fixed steps as are due.
  void Frame(double realDeltaSeconds);
  // One fixed step (a virtual clock advances by kFixedStep).
  void Step();
  // Virtual clock: runs fixed steps covering `seconds` of game time.
  void RunFor(double seconds);
  void RunSteps(int64_t steps);

  Clock& clock() { return *clock_; }
  Scene& scene() { return scene_; }
  TimerScheduler& timers() { return timers_; }
  TweenManager& tweens() { return tweens_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  float deltaTime() const { return static_cast<float>(kFixedStep); }
  // Game time: seconds of fixed steps run so far.
  double time() const { return static_cast<double>(stepCount_) * kFixedStep; }
  int64_t stepCount() const { return stepCount_; }
  double realtimeSinceStartup() const { return clock_->RealtimeSinceStartup(); }

  // Input from the renderer or the bot, delivered at the start of the next step.
  void PostInput(std::function<void()> delivery) { input_.push_back(std::move(delivery)); }

  // Application life cycle, raised by the window or the headless runner.
  UiEvent<bool> onApplicationPause;
  UiEvent<bool> onApplicationFocus;
  UiEvent<> onApplicationQuit;
  void SetPaused(bool paused) { onApplicationPause.Invoke(paused); }
  void SetFocus(bool focused) { onApplicationFocus.Invoke(focused); }
  void Quit();
  bool quitRequested() const { return quitRequested_; }

 private:
  std::unique_ptr<Clock> clock_;
  Scene scene_;
  TimerScheduler timers_;
  TweenManager tweens_;
  MainThreadQueue mainThread_;
  std::deque<std::function<void()>> input_;
  double accumulator_ = 0;
  int64_t stepCount_ = 0;
  bool quitRequested_ = false;
};

}  // namespace engine
