#pragma once
// What a headless session tells about the special customers and the hot sale: the special
// customers that stood at their spot and those whose offer was taken, by kind; hot sales
// started and finished; the pots paid (gold and yuan) and left; the hearts collected.
// Watched once a step while the main panel is up.

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "base/Decimal.h"

struct SpecialFacts {
  // Influencer, big eater, tour guide.
  static constexpr int kKinds = 3;
  std::array<int64_t, kKinds> offered{}, taken{};
  int64_t promotionsStarted = 0, promotionsFinished = 0;
  int64_t potsPaid = 0, potsLost = 0;
  int64_t potGoldPaid = 0;
  base::Decimal potYuanPaid{};
  int64_t heartsCollected = 0;

  // Once per step.
  void Watch();
  // The facts as "name: value" lines.
  std::string Format() const;

 private:
  bool mWatching = false;
  std::set<std::string> mSeen;  // special customers counted as offered
  std::array<int32_t, kKinds> mCounters{};
  int32_t mHearts = 0;
  bool mRushing = false, mPotOpen = false;
  int32_t mPotGold = 0;
  base::Decimal mPotUnits{};
};
