/*
 * Serves elapsed time and local date-time from either a hand-advanced counter or the machine's
 * clocks. Moving the local time shifts only an offset or start value, so elapsed time stays
 * untouched.
 */
#include "engine/Clock.h"

#include <cmath>

namespace engine {

std::unique_ptr<Clock> Clock::Virtual(base::DateTime localStart) {
  std::unique_ptr<Clock> clock(new Clock(Mode::Virtual));
  clock->virtualLocalStart_ = localStart;
  return clock;
}

std::unique_ptr<Clock> Clock::Wall() {
  std::unique_ptr<Clock> clock(new Clock(Mode::Wall));
  clock->wallStart_ = std::chrono::steady_clock::now();
  return clock;
}

double Clock::RealtimeSinceStartup() const {
  if (mode_ == Mode::Virtual) return virtualElapsed_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

base::DateTime Clock::LocalNow() const {
  if (mode_ == Mode::Virtual) {
    // A tick is 100 ns: 1.5 s elapsed gives 15000000 ticks.
    const auto ticks = static_cast<int64_t>(std::llround(virtualElapsed_ * 1e7));
    return virtualLocalStart_.AddTicks(ticks);
  }
  return base::DateTime::Now().AddTicks(localOffsetTicks_);
}

void Clock::Advance(double seconds) {
  if (mode_ == Mode::Virtual && seconds > 0) virtualElapsed_ += seconds;
}

void Clock::SetLocalNow(base::DateTime now) {
  if (mode_ == Mode::Virtual) {
    const auto elapsedTicks = static_cast<int64_t>(std::llround(virtualElapsed_ * 1e7));
    // LocalNow adds the elapsed time back, so it is taken off here: 10 s in, setting 12:00:00
    // stores 11:59:50.
    virtualLocalStart_ = base::DateTime(now.Ticks() - elapsedTicks);
  } else {
    localOffsetTicks_ = now.Ticks() - base::DateTime::Now().Ticks();
  }
}

}  // namespace engine
