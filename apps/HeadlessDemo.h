#pragma once
// The headless session of the game as far as it is built: the engine loop on a virtual
// clock with a small street of walkers, timers, tweens and bus messages, and a summary of
// what ran.

#include <cstdint>
#include <string>

struct HeadlessOptions {
  double seconds = 5;
  uint64_t seed = 1;
};

struct HeadlessSummary {
  int64_t steps = 0;
  double gameSeconds = 0;
  int64_t timerTicks = 0;
  int64_t tweensCompleted = 0;
  int64_t messagesDelivered = 0;
  int64_t customersSpawned = 0;
  size_t nodes = 0;
  std::string localStart;
  std::string localEnd;
};

HeadlessSummary RunHeadlessDemo(const HeadlessOptions& options);
