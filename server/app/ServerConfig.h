#pragma once
// The settings of snackstreet-server, read from config/server.json. Every address, key,
// limit and catalogue lives there; nothing of the kind is a constant in code.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/AdRewardSettings.h"

namespace server {

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One build of the game: its id selects the key that enciphers its bodies.
struct AppSettings {
  std::string name;
  std::int32_t app_id = 0;
  std::string key;      // 16 ASCII characters, the AES-128 key
  std::string iv;       // 16 decimal digits, also sent in the "iv" header
  std::string package;  // expected in the "Pkg-Name" header
};

struct HttpSettings {
  int threads = 0;  // 0: sized from the CPUs the process may run on (NetworkThreads)
  std::size_t body_limit_bytes = 64 * 1024;
  std::size_t header_limit_bytes = 8 * 1024;
  int idle_timeout_seconds = 30;
  int request_timeout_seconds = 10;
  int drain_timeout_seconds = 10;
  std::size_t max_connections = 0;  // 0: as many as the descriptor limit leaves room for
  // Threads of each executor that runs calls which wait (on the store, on the WeChat check);
  // 0: on SQLite one per network thread (at least 4), on PostgreSQL four (at least 16).
  int blocking_threads = 0;
  // Every call on the network threads, no executors: for the game's in-process server, which
  // serves one player on SQLite and is better without the hand-over. Not read from the file.
  bool inline_calls = false;
};

// The operator's side: /metrics on its own listener, and the schedule of housekeeping.
struct AdminSettings {
  std::string listen = "127.0.0.1:0";  // "HOST:PORT"; empty: no admin listener
  int housekeeping_interval_seconds = 600;  // 0: this process does not sweep (another one does)
};

struct RewardRule {
  std::int64_t id = 0;
  std::int64_t max_units = 0;    // most a single claim may grant, 1/10000 yuan
  std::int64_t daily_count = 0;  // claims of this id per server day
  // What the server knows of the amount: the one amount the game pays for this id (a table
  // row's reward), or a range the server draws the grant from (the claim must lie in it).
  std::optional<std::int64_t> fixed_units;
  std::optional<std::pair<std::int64_t, std::int64_t>> drawn_units;
  std::optional<std::int64_t> lifetime_count;  // claims of this id per account, ever
};

// The most an account is granted in all on one server day, by the account's age in days
// (1 = the day it was created); the last step holds for every later day.
struct DailyBudgetStep {
  std::int64_t from_day = 1;
  std::int64_t units = 0;
};

struct SigningSettings {
  bool required = true;               // a session's requests must be signed
  std::int64_t window_seconds = 300;  // how far a request's time may be from the server's
};

struct CheckInTier {
  std::int32_t days = 0;      // consecutive check-in days required
  std::int64_t units = 0;     // payout, 1/10000 yuan
};

struct RateLimit {
  std::int64_t window_seconds = 60;
  std::int64_t per_account = 0;  // 0: no limit
  std::int64_t per_device = 0;
  std::int64_t per_address = 0;  // per client address (account creation)
};

struct ServerConfig {
  std::string listen;    // "HOST:PORT"
  std::string database;  // "sqlite:PATH" or "postgresql://..."
  std::string api_base_path = "/";  // always begins and ends with "/"
  HttpSettings http;
  std::vector<AppSettings> apps;
  std::string agreement_site;
  std::string wechat_api_host;  // ends with "/"
  std::string wechat_app_id;    // the WeChat application the game's logins belong to
  std::string wechat_app_secret;  // exchanges authorisation codes; never leaves the server
  int wechat_timeout_ms = 3000;
  std::int64_t session_lifetime_seconds = 30 * 24 * 3600;
  // How long a process trusts a session it looked up before asking the store again: a logout
  // through another process reaches this one within that time. 0: no cache.
  std::int64_t session_cache_seconds = 2;
  std::size_t session_cache_entries = 100000;
  AdminSettings admin;
  int utc_offset_minutes = 480;  // server day and cache resets; the zone has no daylight saving
  std::vector<std::string> record_keys;
  std::size_t max_record_bytes = 32 * 1024;
  std::size_t max_entries_per_request = 8;
  std::map<std::string, int> cache_tables;  // table name -> reset hour
  std::map<std::int64_t, RewardRule> rewards;
  std::vector<CheckInTier> check_in_tiers;
  std::int64_t max_withdraw_units = 0;
  RateLimit login_limit;
  RateLimit reward_limit;
  RateLimit withdraw_limit;
  RateLimit account_creation_limit;
  SigningSettings signing;
  std::vector<DailyBudgetStep> daily_budget;  // empty: no budget
  // The day's budget for an account of that age; none without a budget.
  std::optional<std::int64_t> DailyBudgetUnits(std::int64_t accountDay) const;
  std::map<std::string, std::string> default_payloads;  // "config", "withdraw" -> JSON text
  AdRewardSettings ad_rewards;

  const AppSettings* FindApp(std::int32_t app_id) const;

  // Throws ConfigError naming the faulty setting.
  static ServerConfig Parse(const std::string& text);
  static ServerConfig Load(const std::string& path);
};

// The CPUs this process may run on (its affinity, as taskset or a container's cpuset leaves
// it); the machine's count where that cannot be read, and at least 1.
int UsableCpus();

// The network threads to run: the `threads` setting, or with 0 one per usable CPU, less one on
// SQLite. There every save is committed by the store's one writer thread, which runs nearly all
// the time under load; with a network thread on every CPU as well, the scheduler takes the
// writer's turns from them and every save in flight waits out the time slices between.
int NetworkThreads(const HttpSettings& http, bool sqliteStore, int usableCpus);
int NetworkThreads(const ServerConfig& config);

}  // namespace server
