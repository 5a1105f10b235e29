/*
 * Reads the "ad_rewards" object of the server configuration and throws on values that break its
 * rules. A missing object returns the struct's defaults before any check; type errors from the
 * JSON library are turned into ConfigError.
 */
#include "app/AdRewardSettings.h"

#include "app/ServerConfig.h"

namespace server {

AdRewardSettings AdRewardSettings::Read(const nlohmann::ordered_json& root) {
  AdRewardSettings out;
  auto section = root.find("ad_rewards");
  if (section == root.end()) return out;
  if (!section->is_object()) throw ConfigError("setting \"ad_rewards\" must be an object");
  try {
    out.callback_path = section->value("callback_path", std::string());
    out.callback_secret = section->value("callback_secret", std::string());
    out.freshness_seconds = section->value("freshness_seconds", out.freshness_seconds);
    if (auto gated = section->find("gated_reward_ids"); gated != section->end())
      for (const auto& id : *gated) out.gated_rewards.insert(id.get<std::int64_t>());
    out.check_reward_id = section->value("check_reward_id", std::int64_t{0});
  } catch (const nlohmann::json::exception&) {
    throw ConfigError("a setting of \"ad_rewards\" has the wrong type");
  }
  if (!out.callback_path.empty() && out.callback_path.front() != '/')
    throw ConfigError("ad_rewards.callback_path must begin with \"/\"");
  // The secret only matters once a path turns callbacks on, so without one it may be short or
  // absent.
  if (out.Enabled() && out.callback_secret.size() < 16)
    throw ConfigError("ad_rewards.callback_secret must have at least 16 characters");
  // This holds with callbacks off too, so a zero here stops the load either way.
  if (out.freshness_seconds <= 0) throw ConfigError("ad_rewards.freshness_seconds must be positive");
  return out;
}

}  // namespace server
