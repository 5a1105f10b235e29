#pragma once
// The reception desk's store: the accumulated income (kept in the local preference
// "sava_time_reward"), the income coefficient and the cap of the desk's level.

#include <cstdint>
#include <functional>
#include <string_view>

class ReceptionData {
 public:
  static constexpr std::string_view SAVA_TIME_REWARD = "sava_time_reward";
  static constexpr int32_t kFirstLoginReward = 1000;

  // Stored total; before anything is stored, 1000 for a newly registered account, else 0.
  static int32_t GetTimeReward();
  static void SetTimeReward(int32_t value);
  // Adds `ticks` times a third of the coefficient (rounded down), capped at RewardMax.
  static void AddTimeReward(int64_t ticks);
  static void ClearTimeReward();
  static void InitCoefficient(int32_t coefficient, int32_t cap);

  static inline int32_t RewardCoefficient = 0;
  // The cap; kUnknownCap while the desk's level has no table row: the total is then kept as
  // it is (neither grows nor is cut) until a row gives the cap again.
  static constexpr int32_t kUnknownCap = -1;
  static inline int32_t RewardMax = 0;

  // Shows a changed total (the desk's label installs it while it exists).
  static inline std::function<void(int32_t total)> ShowTotal;
};
