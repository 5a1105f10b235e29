#pragma once
// The adverts' facts of a headless run: rewarded videos requested, watched to the end,
// closed early and failed to load, interstitials shown, and what the game server holds —
// the rewarded views its ad network reported (verified by their signed callback; they
// match the videos watched to the end) and how many of them claims used.

#include <cstdint>
#include <string>

class EmbeddedServer;

struct AdFacts {
  int64_t rewardedRequested = 0, rewardedWatched = 0, rewardedClosedEarly = 0, rewardedLoadFailed = 0;
  int64_t interstitialsShown = 0;
  int64_t serverImpressions = -1;  // -1: no embedded server to ask
  int64_t serverImpressionsUsed = 0;  // an impression has one claim at most (the store's rule)

  // Reads the advert counters and, with an embedded server, the player's stored impressions.
  static AdFacts Collect(EmbeddedServer* server, int64_t userId);
  std::string Format() const;
};
