#pragma once
// What a headless session tells about the player's progression: the novice guide, the
// guide-task step, the street level and when it was reached, and the daily counters at the
// start and end (they show the midnight renewal). Watched once a step while the main panel
// is up.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ProgressionFacts {
  bool watching = false;
  bool guideDone = false;         // IsGuide on the server record
  int32_t guideStepReached = 0;   // the guide's step counter at its highest: 7 when it ran to its end
  int32_t taskStepStart = 0, taskStepEnd = 0;
  int64_t dailyClaimed = 0, achievementsClaimed = 0, guideTasksClaimed = 0;
  int32_t signInDays = 0;      // the streak the server reported
  int32_t checkInsReported = 0, signTiersPaid = 0, signLastTier = 0;
  int32_t levelRewardsStart = 0, levelRewardsTaken = 0, levelRewardsDue = 0;
  int32_t streetLevelStart = 0, streetLevel = 0;
  // Cash reward claims the server answered: granted, or refused (an error or not valid).
  int64_t rewardsGranted = 0, rewardsRefused = 0;
  double streetLevelReachedAt = -1;  // game minutes into the session; -1: the level it started with
  std::vector<std::pair<int32_t, double>> streetLevelRises;  // each level reached, with its game minute
  int32_t todayCustomersStart = 0, todayCustomersEnd = 0;

  // Once per step (the session's game time in seconds).
  void Watch(double gameSeconds);
  // The facts as "name: value" lines.
  std::string Format() const;
};
