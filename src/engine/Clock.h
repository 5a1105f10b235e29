#pragma once
// The one source of time of the game: real time since start-up and the device's local
// date-time. A virtual clock only moves when the loop advances it (tests and headless runs
// cross hours and midnights in milliseconds); a wall clock follows the machine. Either can
// be moved like a device whose clock the user changes (SetLocalNow).

#include <chrono>
#include <memory>

#include "base/DateTime.h"

namespace engine {

class Clock {
 public:
  enum class Mode { Virtual, Wall };

  static std::unique_ptr<Clock> Virtual(base::DateTime localStart);
  static std::unique_ptr<Clock> Wall();

  Mode mode() const { return mode_; }
  double RealtimeSinceStartup() const;
  base::DateTime LocalNow() const;

  // Virtual clocks: real time and local time move forward by `seconds`. Wall clocks ignore it.
  void Advance(double seconds);
  // Sets the device's local date-time; real time since start-up is not affected.
  void SetLocalNow(base::DateTime now);

 private:
  explicit Clock(Mode mode) : mode_(mode) {}

  Mode mode_;
  // Virtual state.
  double virtualElapsed_ = 0;
  base::DateTime virtualLocalStart_;
  // Wall state.
  std::chrono::steady_clock::time_point wallStart_{};
  int64_t localOffsetTicks_ = 0;  // SetLocalNow on a wall clock
};

}  // namespace engine
