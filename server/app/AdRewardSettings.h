#pragma once
// The server's side of rewarded adverts ("ad_rewards" in config/server.json): where the ad
// network's signed reward callback arrives, the secret shared with the network, how old a
// callback may be, which catalogue rewards need a rewarded view, and which reward a checked
// view pays. Without the object no callback is accepted and no reward is advert-gated.

#include <cstdint>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

struct AdRewardSettings {
  std::string callback_path;    // absolute path on this server; empty: callbacks are refused
  std::string callback_secret;  // at least 16 characters
  std::int64_t freshness_seconds = 300;
  std::set<std::int64_t> gated_rewards;  // reward ids a claim may only get with a rewarded view
  std::int64_t check_reward_id = 0;      // paid by en/check/imp_callback for a verified view; 0: none

  bool Enabled() const { return !callback_path.empty(); }

  // Throws ConfigError naming the faulty setting.
  static AdRewardSettings Read(const nlohmann::ordered_json& root);
};

}  // namespace server
