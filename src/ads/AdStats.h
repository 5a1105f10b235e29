#pragma once
// What the adverts did in this run, for the headless summary: counted where it happens (the
// manager and the wrappers, on whatever thread reports it).

#include <atomic>
#include <cstdint>

struct AdStats {
  std::atomic<int64_t> rewardedRequested{0};   // showRewardAd / checkShowRewardAd calls
  std::atomic<int64_t> rewardedWatched{0};     // videos that granted their reward
  std::atomic<int64_t> rewardedClosedEarly{0}; // videos closed before their end
  std::atomic<int64_t> rewardedLoadFailed{0};
  std::atomic<int64_t> interstitialsShown{0};

  static AdStats& Current() {
    static AdStats stats;
    return stats;
  }
  void Reset() {
    rewardedRequested = 0;
    rewardedWatched = 0;
    rewardedClosedEarly = 0;
    rewardedLoadFailed = 0;
    interstitialsShown = 0;
  }
};
