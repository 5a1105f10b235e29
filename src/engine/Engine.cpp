#include "engine/Engine.h"

#include "engine/HookGuard.h"

#include <stdexcept>

namespace engine {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  if (!clock_) throw std::invalid_argument("Engine needs a clock");
  if (!gCurrent) gCurrent = this;
}

Engine::~Engine() {
  // Components may reach the engine from OnDestroy: tear the scene down while it is still
  // current, then forget it.
  scene_.Clear();
  tweens_.Clear();
  timers_.Clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

void Engine::MakeCurrent() { gCurrent = this; }

void Engine::Frame(double realDeltaSeconds) {
  if (realDeltaSeconds > 0) accumulator_ += realDeltaSeconds;
  int steps = 0;
  while (accumulator_ >= kFixedStep && steps < kMaxCatchUpSteps) {
    accumulator_ -= kFixedStep;
    Step();
    ++steps;
  }
  if (steps == kMaxCatchUpSteps) accumulator_ = 0;  // too far behind: drop, do not spiral
}

void Engine::Step() {
  clock_->Advance(kFixedStep);
  ++stepCount_;
  const float dt = deltaTime();
  // Only the work queued before this step runs in it: an answer to a request the step's
  // input sends, arriving while the step runs, waits for the next step. Which step sees an
  // answer then does not depend on how fast it came.
  const size_t queued = mainThread_.Pending();

  // Most steps have no input: moving an empty queue out would still allocate a new one.
  if (!input_.empty()) {
    auto input = std::move(input_);
    input_.clear();
    for (auto& delivery : input) Guarded("input delivery", delivery);
  }

  mainThread_.Drain(queued);
  scene_.Update(dt);
  timers_.Advance(kFixedStep);
  tweens_.Advance(kFixedStep);
  scene_.FlushDestroys();
}

void Engine::RunFor(double seconds) {
  const auto steps = static_cast<int64_t>(seconds / kFixedStep + 0.5);
  RunSteps(steps);
}

void Engine::RunSteps(int64_t steps) {
  for (int64_t i = 0; i < steps && !quitRequested_; ++i) Step();
}

void Engine::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  onApplicationQuit.Invoke();
}

}  // namespace engine
