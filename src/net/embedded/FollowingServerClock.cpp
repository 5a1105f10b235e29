#include "net/embedded/FollowingServerClock.h"

#include "engine/Clock.h"

void FollowingServerClock::Follow(const engine::Clock& clock) {
  mNowMillis.store(clock.LocalNow().ToUnixMillisecondsFromLocal(), std::memory_order_relaxed);
}

std::int64_t FollowingServerClock::Now() const {
  const std::int64_t millis = Millis();
  // Floor division: an instant before 1970 still maps to the second that contains it.
  return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}
