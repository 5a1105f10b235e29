/*
 * Takes a snapshot of the advert counters and renders it as "name: value" text lines. In a build
 * with the embedded server, Collect also tallies the player's stored impressions. The starting -1
 * in serverImpressions tells Format whether that tally took place, so a run without one leaves out
 * both server lines.
 */
#include "AdFacts.h"

#include <fmt/format.h>

#include "ads/AdStats.h"
#if SNACK_EMBEDDED_SERVER
#include "net/embedded/EmbeddedServer.h"
#endif

AdFacts AdFacts::Collect(EmbeddedServer* server, int64_t userId) {
  AdFacts facts;
  const AdStats& stats = AdStats::Current();
  facts.rewardedRequested = stats.rewardedRequested;
  facts.rewardedWatched = stats.rewardedWatched;
  facts.rewardedClosedEarly = stats.rewardedClosedEarly;
  facts.rewardedLoadFailed = stats.rewardedLoadFailed;
  facts.interstitialsShown = stats.interstitialsShown;
#if SNACK_EMBEDDED_SERVER
  if (server && userId != 0) {
    // Leaves -1 before counting, so a player with no impressions is reported as 0.
    facts.serverImpressions = 0;
    for (const auto& impression : server->gameServer().storage().ListAdImpressions(userId)) {
      ++facts.serverImpressions;
      // The comparison adds 0 or 1: used_at values of 0, 50 and 70 give three impressions, two
      // used.
      facts.serverImpressionsUsed += impression.used_at != 0;
    }
  }
#else
  (void)server;  // a build without the embedded server has no store to ask
  (void)userId;
#endif
  return facts;
}

std::string AdFacts::Format() const {
  std::string out;
  out += fmt::format("rewarded videos requested: {}\n", rewardedRequested);
  out += fmt::format("rewarded videos watched to the end: {}\n", rewardedWatched);
  out += fmt::format("rewarded videos closed early: {}\n", rewardedClosedEarly);
  out += fmt::format("rewarded videos failed to load: {}\n", rewardedLoadFailed);
  out += fmt::format("interstitials shown: {}\n", interstitialsShown);
  if (serverImpressions >= 0) {
    out += fmt::format("rewards verified by the server: {}\n", serverImpressions);
    out += fmt::format("verified rewards used by claims: {}\n", serverImpressionsUsed);
  }
  return out;
}
