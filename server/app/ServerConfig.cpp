/*
 * Turns the JSON settings into one ServerConfig and answers a few questions about the result, such
 * as the day's budget or the number of network threads. Load reads the file and passes its text to
 * Parse, which goes through the sections in turn and throws at the first fault, so a caller never
 * receives a half-read configuration. Required settings go through Need and Want, optional ones
 * through Get, whose fallback is mostly the struct's own default. The reward catalogue must be
 * read before the advert settings, because their reward id is looked up in it.
 */
#include "app/ServerConfig.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/JsonDump.h"
#include "base/JsonParse.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// The reference points into `obj`, so the parsed document must outlive its use.
const Json& Need(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) throw ConfigError(std::string("missing setting \"") + key + "\"");
  return *it;
}

// Only an absent key gives the fallback. A key that is present with the wrong type, null included,
// throws, so a mistyped setting is not silently replaced by its default.
template <class T>
T Get(const Json& obj, const char* key, T fallback) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const std::exception&) {
    throw ConfigError(std::string("setting \"") + key + "\" has the wrong type");
  }
}

template <class T>
T Want(const Json& obj, const char* key) {
  const Json& value = Need(obj, key);
  try {
    return value.get<T>();
  } catch (const std::exception&) {
    throw ConfigError(std::string("setting \"") + key + "\" has the wrong type");
  }
}

// The empty path becomes a single "/", because the slash inserted in front also serves as the last
// one; "api" becomes "/api/".
std::string WithSlashes(std::string path) {
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  if (path.back() != '/') path.push_back('/');
  return path;
}

// A limit that is absent from the settings keeps zero for every count, which means no limit. The
// window is checked because RateLimiter::Allow takes the time modulo it, and zero would be a
// division by zero.
RateLimit ReadLimit(const Json& limits, const char* key) {
  RateLimit limit;
  if (auto it = limits.find(key); it != limits.end()) {
    limit.window_seconds = Get<std::int64_t>(*it, "window_seconds", 60);
    limit.per_account = Get<std::int64_t>(*it, "per_account", 0);
    limit.per_device = Get<std::int64_t>(*it, "per_device", 0);
    limit.per_address = Get<std::int64_t>(*it, "per_address", 0);
    if (limit.window_seconds <= 0) throw ConfigError(std::string("rate limit \"") + key + "\" needs a window");
  }
  return limit;
}

}  // namespace

// The last step already reached wins, which relies on Parse having kept the days rising. With 5000
// units from day 1 and 2000 from day 3, day 2 gives 5000 and day 7 gives 2000.
std::optional<std::int64_t> ServerConfig::DailyBudgetUnits(std::int64_t accountDay) const {
  std::optional<std::int64_t> units;
  for (const auto& step : daily_budget) {
    if (step.from_day <= accountDay) units = step.units;
  }
  // When the first step starts later than the account's age, its amount applies anyway: with steps
  // from day 3, an account on day 1 gets the day 3 amount rather than no budget.
  if (!units && !daily_budget.empty()) units = daily_budget.front().units;
  return units;
}

// The pointer leads into `apps` and holds only while that vector is unchanged; null means the id
// is not configured.
const AppSettings* ServerConfig::FindApp(std::int32_t app_id) const {
  for (const auto& app : apps) {
    if (app.app_id == app_id) return &app;
  }
  return nullptr;
}

ServerConfig ServerConfig::Parse(const std::string& text) {
  auto parsed = base::JsonParse(text);
  if (!parsed || !parsed->is_object()) throw ConfigError("the server settings are not a JSON object");
  const Json& root = *parsed;
  ServerConfig config;
  config.listen = Want<std::string>(root, "listen");
  config.database = Want<std::string>(root, "database");
  config.api_base_path = WithSlashes(Get<std::string>(root, "api_base_path", "/"));
  config.agreement_site = Get<std::string>(root, "agreement_site", "");

  if (auto it = root.find("http"); it != root.end()) {
    config.http.threads = Get<int>(*it, "threads", 0);
    config.http.body_limit_bytes = Get<std::size_t>(*it, "body_limit_bytes", config.http.body_limit_bytes);
    config.http.header_limit_bytes = Get<std::size_t>(*it, "header_limit_bytes", config.http.header_limit_bytes);
    config.http.idle_timeout_seconds = Get<int>(*it, "idle_timeout_seconds", config.http.idle_timeout_seconds);
    config.http.request_timeout_seconds =
        Get<int>(*it, "request_timeout_seconds", config.http.request_timeout_seconds);
    config.http.drain_timeout_seconds = Get<int>(*it, "drain_timeout_seconds", config.http.drain_timeout_seconds);
    config.http.max_connections = Get<std::size_t>(*it, "max_connections", config.http.max_connections);
    config.http.blocking_threads = Get<int>(*it, "blocking_threads", config.http.blocking_threads);
    // Zero stays allowed for both, since it asks for automatic sizing.
    if (config.http.threads < 0 || config.http.blocking_threads < 0) {
      throw ConfigError("http threads and blocking_threads must not be negative");
    }
  }
  if (auto it = root.find("admin"); it != root.end()) {
    config.admin.listen = Get<std::string>(*it, "listen", config.admin.listen);
    config.admin.housekeeping_interval_seconds =
        Get<int>(*it, "housekeeping_interval_seconds", config.admin.housekeeping_interval_seconds);
    if (config.admin.housekeeping_interval_seconds < 0) {
      throw ConfigError("admin housekeeping_interval_seconds must not be negative");
    }
  }

  for (const Json& a : Need(root, "applications")) {
    AppSettings app;
    app.name = Get<std::string>(a, "name", "");
    app.app_id = Want<std::int32_t>(a, "app_id");
    app.key = Want<std::string>(a, "key");
    app.iv = Want<std::string>(a, "iv");
    app.package = Want<std::string>(a, "package");
    // AES-128 takes a key of 16 bytes and works on blocks of 16, so the IV has the same length.
    // The size counts bytes, not characters.
    if (app.key.size() != 16 || app.iv.size() != 16) {
      throw ConfigError("application " + std::to_string(app.app_id) + " needs a 16-character key and IV");
    }
    // Looks among the applications read so far, so it must come before the push; afterwards the
    // application would find itself.
    if (config.FindApp(app.app_id)) throw ConfigError("application id " + std::to_string(app.app_id) + " twice");
    config.apps.push_back(std::move(app));
  }
  if (config.apps.empty()) throw ConfigError("no application configured");

  const Json& wechat = Need(root, "wechat");
  config.wechat_api_host = Want<std::string>(wechat, "api_host");
  if (config.wechat_api_host.empty() || config.wechat_api_host.back() != '/') config.wechat_api_host += '/';
  config.wechat_timeout_ms = Get<int>(wechat, "timeout_ms", config.wechat_timeout_ms);
  config.wechat_app_id = Get<std::string>(wechat, "app_id", "");
  config.wechat_app_secret = Get<std::string>(wechat, "app_secret", "");

  if (auto it = root.find("session"); it != root.end()) {
    config.session_lifetime_seconds = Get<std::int64_t>(*it, "lifetime_seconds", config.session_lifetime_seconds);
    config.session_cache_seconds = Get<std::int64_t>(*it, "cache_seconds", config.session_cache_seconds);
    config.session_cache_entries = Get<std::size_t>(*it, "cache_entries", config.session_cache_entries);
    if (config.session_cache_seconds < 0) throw ConfigError("session cache_seconds must not be negative");
  }
  if (auto it = root.find("server_time"); it != root.end()) {
    config.utc_offset_minutes = Get<int>(*it, "utc_offset_minutes", config.utc_offset_minutes);
  }

  const Json& records = Need(root, "records");
  config.record_keys = Want<std::vector<std::string>>(records, "keys");
  config.max_record_bytes = Get<std::size_t>(records, "max_record_bytes", config.max_record_bytes);
  config.max_entries_per_request = Get<std::size_t>(records, "max_entries_per_request", config.max_entries_per_request);
  for (const auto& [name, hour] : Need(records, "cache_tables").items()) {
    // The type test comes first so that get<int> runs only on integers; on a string it would throw
    // the JSON library's own error instead of a ConfigError naming the table.
    if (!hour.is_number_integer() || hour.get<int>() < 0 || hour.get<int>() > 23) {
      throw ConfigError("cache table \"" + name + "\" needs a reset hour 0..23");
    }
    config.cache_tables[name] = hour.get<int>();
  }

  const Json& money = Need(root, "money");
  for (const Json& r : Need(money, "rewards")) {
    RewardRule rule;
    rule.id = Want<std::int64_t>(r, "id");
    rule.max_units = Want<std::int64_t>(r, "max_units");
    rule.daily_count = Want<std::int64_t>(r, "daily_count");
    if (rule.max_units <= 0 || rule.daily_count <= 0) {
      throw ConfigError("reward " + std::to_string(rule.id) + " needs a positive amount and daily count");
    }
    const std::string name = "reward " + std::to_string(rule.id);
    if (r.contains("units")) rule.fixed_units = Want<std::int64_t>(r, "units");
    if (r.contains("drawn_units")) {
      auto range = Want<std::vector<std::int64_t>>(r, "drawn_units");
      // Equal ends are allowed and make the amount fixed in effect; the upper end is held against
      // max_units further down.
      if (range.size() != 2 || range[0] <= 0 || range[0] > range[1]) {
        throw ConfigError(name + " needs \"drawn_units\" as [min, max]");
      }
      rule.drawn_units = std::make_pair(range[0], range[1]);
    }
    if (r.contains("lifetime_count")) rule.lifetime_count = Want<std::int64_t>(r, "lifetime_count");
    // A rule may have a fixed amount, a drawn range or neither, but not both. With max_units 3000,
    // a range of [100, 3000] passes and [100, 3001] is refused, so no configured amount can exceed
    // the most a claim may grant.
    if ((rule.fixed_units && (*rule.fixed_units <= 0 || *rule.fixed_units > rule.max_units)) ||
        (rule.drawn_units && rule.drawn_units->second > rule.max_units) || (rule.fixed_units && rule.drawn_units) ||
        (rule.lifetime_count && *rule.lifetime_count <= 0)) {
      throw ConfigError(name + " has an amount outside max_units, both kinds of amount or no lifetime claim");
    }
    // emplace leaves an existing entry alone and reports false, which is how a repeated id is
    // noticed.
    if (!config.rewards.emplace(rule.id, rule).second) throw ConfigError("reward id " + std::to_string(rule.id) + " twice");
  }
  for (const Json& t : Need(money, "check_in_tiers")) {
    config.check_in_tiers.push_back({Want<std::int32_t>(t, "days"), Want<std::int64_t>(t, "units")});
  }
  config.max_withdraw_units = Want<std::int64_t>(money, "max_withdraw_units");
  if (auto it = money.find("daily_budget"); it != money.end()) {
    for (const Json& step : *it) {
      DailyBudgetStep read{Want<std::int64_t>(step, "from_day"), Want<std::int64_t>(step, "units")};
      // DailyBudgetUnits depends on this order. Days 1, 3, 7 pass; 1, 3, 3 is refused. The
      // emptiness test guards back() on the first step.
      if (read.from_day < 1 || read.units <= 0 ||
          (!config.daily_budget.empty() && read.from_day <= config.daily_budget.back().from_day)) {
        throw ConfigError("the daily budget needs rising days from 1 and positive amounts");
      }
      config.daily_budget.push_back(read);
    }
  }

  const Json& limits = Need(root, "rate_limits");
  config.login_limit = ReadLimit(limits, "login");
  config.reward_limit = ReadLimit(limits, "reward");
  config.withdraw_limit = ReadLimit(limits, "withdraw");
  config.account_creation_limit = ReadLimit(limits, "account_creation");

  if (auto it = root.find("signing"); it != root.end()) {
    config.signing.required = Get<bool>(*it, "required", config.signing.required);
    config.signing.window_seconds = Get<std::int64_t>(*it, "window_seconds", config.signing.window_seconds);
    if (config.signing.window_seconds <= 0) throw ConfigError("the signing window must be positive");
  }

  for (const auto& [key, payload] : Need(root, "payloads").items()) {
    if (key.starts_with('_')) continue;  // a note for the reader
    if (!payload.is_object()) throw ConfigError("payload \"" + key + "\" must be a JSON object");
    // Kept as text again, dumped from the parsed object, so the file's own spacing is not
    // preserved.
    config.default_payloads[key] = base::JsonDump(payload);
  }
  config.ad_rewards = AdRewardSettings::Read(root);
  const std::int64_t checkReward = config.ad_rewards.check_reward_id;
  // Zero skips the lookup; any other id must name a reward read above.
  if (checkReward != 0 && !config.rewards.contains(checkReward)) {
    throw ConfigError("ad_rewards.check_reward_id is not in the catalogue");
  }
  return config;
}

ServerConfig ServerConfig::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ConfigError("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

// CPU_COUNT covers only the CPUs in this process's mask. The fallback may report 0 when the count
// is unknown, hence the floor of 1.
int UsableCpus() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// An explicit setting wins unchanged. Otherwise 8 usable CPUs give 7 threads on SQLite and 8
// elsewhere, and a single CPU on SQLite gives 1, not 0.
int NetworkThreads(const HttpSettings& http, bool sqliteStore, int usableCpus) {
  if (http.threads > 0) return http.threads;
  return std::max(1, sqliteStore ? usableCpus - 1 : usableCpus);
}

// The prefix of the database setting alone tells which kind of store is in use.
int NetworkThreads(const ServerConfig& config) {
  return NetworkThreads(config.http, config.database.starts_with("sqlite:"), UsableCpus());
}

}  // namespace server
