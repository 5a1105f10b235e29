#pragma once
// A server clock that follows the game's own clock. A headless run or a test moves the game
// on a virtual clock across hours and midnights in milliseconds; the embedded server then has
// to see the same instants, or the server day (check-ins, daily caps, cache resets) and the
// client's day would drift apart. The game's main thread copies its clock here after every
// step (Follow); the server's threads only read the copy, so no engine state is shared.

#include <atomic>
#include <cstdint>

#include "app/Clock.h"

namespace engine {
class Clock;
}

class FollowingServerClock final : public server::Clock {
 public:
  // Starts at `unixSeconds` until the first Follow.
  explicit FollowingServerClock(std::int64_t unixSeconds = 0) : mNowMillis(unixSeconds * 1000) {}

  std::int64_t Now() const override;
  // The same instant in Unix milliseconds.
  std::int64_t Millis() const { return mNowMillis.load(std::memory_order_relaxed); }
  std::int64_t NowMillis() const override { return Millis(); }
  // Takes the game clock's local date-time as an instant (the process time zone converts it).
  void Follow(const engine::Clock& clock);

 private:
  std::atomic<std::int64_t> mNowMillis;
};
