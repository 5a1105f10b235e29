/*
 * Builds the running server out of its parts and ties their lifetimes together. The constructor
 * goes from the bottom up: clock and login verifier, then the store, the game API over them, the
 * client listener over the API, an optional admin listener serving metrics, and the housekeeping.
 * Client requests enter through the HTTP listener and go to the API, which shares one store and
 * one clock with the housekeeping. The metrics are callbacks that read these live objects, so they
 * are registered once all of them exist. Start opens the work and Stop winds it down in an order
 * that lets calls in progress still deliver their answers.
 */
#include "app/GameServer.h"

#include <charconv>


#include "app/CurlWeChatVerifier.h"
#include "app/ServerLog.h"

namespace server {

namespace {

// Splits at the last colon, so a host that contains colons stays whole: "[::1]:8080" gives host
// "[::1]", brackets included, and port 8080. Port 0 passes the check. The host is only required to
// be non-empty; it is not resolved here.
void ParseListen(const std::string& listen, HttpServerOptions& options) {
  auto colon = listen.rfind(':');
  if (colon == std::string::npos) throw ConfigError("listen address must be HOST:PORT");
  options.host = listen.substr(0, colon);
  unsigned port = 0;
  const char* begin = listen.data() + colon + 1;
  const char* end = listen.data() + listen.size();
  auto [ptr, ec] = std::from_chars(begin, end, port);
  // The parse must consume everything after the colon: "host:80x" stops at the x and is refused,
  // and "host:" fails with no digits. The range check comes before the cast below, which would
  // otherwise wrap 65536 to 0.
  if (ec != std::errc() || ptr != end || port > 65535 || options.host.empty()) {
    throw ConfigError("listen address must be HOST:PORT");
  }
  options.port = static_cast<std::uint16_t>(port);
}

// A malformed address throws ConfigError from here, and so out of the GameServer constructor.
HttpServerOptions OptionsOf(const ServerConfig& config) {
  HttpServerOptions options;
  ParseListen(config.listen, options);
  options.threads = NetworkThreads(config);
  options.max_connections = config.http.max_connections;
  options.warn = [](const std::string& text) { ServerLog::Warning("{}", text); };
  options.body_limit_bytes = config.http.body_limit_bytes;
  options.header_limit_bytes = config.http.header_limit_bytes;
  options.idle_timeout = std::chrono::seconds(config.http.idle_timeout_seconds);
  options.request_timeout = std::chrono::seconds(config.http.request_timeout_seconds);
  options.drain_timeout = std::chrono::seconds(config.http.drain_timeout_seconds);
  // A line per request: gathered per network thread, written at least every second.
  options.thread_started = [] { ServerLog::BufferThisThread(); };
  options.thread_tick = [] { ServerLog::FlushThisThread(); };
  // Without this last flush, lines gathered since the previous tick would stay in the ending
  // thread's buffer.
  options.thread_ending = [] { ServerLog::FlushThisThread(); };
  return options;
}

// The admin listener: one thread, small requests, a few connections.
HttpServerOptions AdminOptionsOf(const ServerConfig& config) {
  // Fields not set here keep the defaults of HttpServerOptions. The log hooks are among them, so
  // this listener's thread does not turn on line buffering.
  HttpServerOptions options;
  ParseListen(config.admin.listen, options);
  options.threads = 1;
  options.body_limit_bytes = 1024;
  options.max_connections = 64;
  options.drain_timeout = std::chrono::seconds(2);
  options.warn = [](const std::string& text) { ServerLog::Warning("admin listener: {}", text); };
  return options;
}

// Connections the store should hold so that no thread that reads waits for one: on SQLite
// every network thread and every executor thread may read; on PostgreSQL only the executors
// do (the network threads never wait on the store there).
std::size_t StoreConnections(const ServerConfig& config) {
  // Blocking threads count twice on SQLite because the API has two pools of that size, the store's
  // and the external one. With 8 network and 8 blocking threads that gives 8 + 2 * 8 = 24
  // connections; on PostgreSQL, 32 blocking threads give 32 + 4 = 36.
  const int network = NetworkThreads(config);
  const int blocking = GameApi::BlockingThreads(config);
  if (config.database.starts_with("sqlite:")) return static_cast<std::size_t>(network + 2 * blocking);
  return static_cast<std::size_t>(blocking + 4);
}

}  // namespace

GameServer::GameServer(ServerConfig config, std::shared_ptr<const Clock> clock, std::shared_ptr<WeChatVerifier> wechat)
    : config_(std::move(config)), clock_(std::move(clock)), wechat_(std::move(wechat)) {
  // A null clock or verifier selects the real one. Both must be settled before the API is built,
  // since it is given plain references to them.
  if (!clock_) clock_ = std::make_shared<SystemClock>();
  if (!wechat_) wechat_ = std::make_shared<CurlWeChatVerifier>(config_.wechat_api_host, config_.wechat_app_id,
                                                                config_.wechat_app_secret, config_.wechat_timeout_ms);
  storage_ = OpenStorage(config_.database, StoreConnections(config_));
  storage_->EnableSessionCache(config_.session_cache_entries, config_.session_cache_seconds);
  api_ = std::make_unique<GameApi>(config_, *storage_, *wechat_, *clock_, &metrics_);
  http_ = std::make_unique<HttpServer>(OptionsOf(config_), *api_);
  // An empty admin address leaves admin_ null, which Start, Stop and metrics_url all check for.
  if (!config_.admin.listen.empty()) {
    metrics_handler_ = std::make_unique<MetricsHandler>(metrics_);
    admin_ = std::make_unique<HttpServer>(AdminOptionsOf(config_), *metrics_handler_);
  }
  housekeeping_ = std::make_unique<Housekeeping>(config_, *storage_, *clock_);
  // Has to come last: it fetches the store's counters at once, and its callbacks dereference the
  // listener, the API and the housekeeping without null checks.
  AddStoreMetrics();
}

void GameServer::AddStoreMetrics() {
  auto number = [](auto value) { return static_cast<double>(value); };
  metrics_.AddGauge("snackstreet_network_threads", "Threads serving client connections.",
                    [this, number] { return number(http_->threads()); });
  metrics_.AddGauge("snackstreet_connections_live", "Client connections open now.",
                    [this, number] { return number(http_->live_connections()); });
  metrics_.AddGauge("snackstreet_connections_max", "Client connections served at most; more are answered 503.",
                    [this, number] { return number(http_->max_connections()); });
  metrics_.AddCounter("snackstreet_connections_accepted_total", "Connections accepted, served or answered 503.",
                      [this, number] { return number(http_->accepted_connections()); });
  metrics_.AddCounter("snackstreet_connections_refused_total", "Connections answered 503 over the cap.",
                      [this, number] { return number(http_->refused_connections()); });
  metrics_.AddCounter("snackstreet_accept_errors_total", "Failed accepts (descriptors or memory ran out).",
                      [this, number] { return number(http_->accept_errors()); });
  metrics_.AddGauge("snackstreet_calls_queued", "Calls waiting for or running on an executor.",
                    [this, number] { return number(api_->queued_calls()); });
  // Capturing this reference by reference is sound after the function returns, as it binds to the
  // counters themselves; they must live as long as the callbacks can be called.
  const StoreStats& stats = storage_->stats();
  metrics_.AddHistogram("snackstreet_store_group_commit_size",
                        "Units of work committed together (SQLite writer groups, PostgreSQL save batches).",
                        [&stats] {
                          Metrics::HistogramSample sample;
                          std::uint64_t cumulative = 0;
                          // Each stored bucket counts only its own range, while the sample wants
                          // running totals: stored counts 3, 2, 1 become 3, 5, 6. The bucket past
                          // the last bound is labelled "+Inf". Taking the count from the running
                          // total keeps it equal to the last bucket even while writers add; the
                          // sum is loaded separately and may be slightly out of step.
                          for (std::size_t i = 0; i < stats.group_buckets.size(); ++i) {
                            cumulative += stats.group_buckets[i].load(std::memory_order_relaxed);
                            sample.buckets.emplace_back(
                                i < StoreStats::kGroupBounds.size() ? std::to_string(StoreStats::kGroupBounds[i]) : "+Inf",
                                cumulative);
                          }
                          sample.count = cumulative;
                          sample.sum = static_cast<double>(stats.group_units.load(std::memory_order_relaxed));
                          return sample;
                        });
  metrics_.AddCounter("snackstreet_store_pool_acquires_total", "Store connections taken from the pool.",
                      [&stats, number] { return number(stats.pool_acquires.load(std::memory_order_relaxed)); });
  metrics_.AddCounter("snackstreet_store_pool_waits_total", "Takes that had to wait for a free connection.",
                      [&stats, number] { return number(stats.pool_waits.load(std::memory_order_relaxed)); });
  // Kept in microseconds and reported in seconds: 2500000 becomes 2.5.
  metrics_.AddCounter("snackstreet_store_pool_wait_seconds_total", "Time spent waiting for a free connection.",
                      [&stats, number] { return number(stats.pool_wait_micros.load(std::memory_order_relaxed)) / 1e6; });
  metrics_.AddCounter("snackstreet_store_save_wait_seconds_total",
                      "Time batched record saves waited for a save writer (PostgreSQL), summed over saves.",
                      [&stats, number] { return number(stats.save_wait_micros.load(std::memory_order_relaxed)) / 1e6; });
  metrics_.AddCounter("snackstreet_store_save_batch_seconds_total",
                      "Time save writers spent on batches, statement through commit (PostgreSQL).",
                      [&stats, number] { return number(stats.save_batch_micros.load(std::memory_order_relaxed)) / 1e6; });
  // Unlike the counters around it, this calls into the storage at each reading, judging expiry by
  // the server's own clock.
  metrics_.AddGauge("snackstreet_sessions_live", "Sessions in the store that have not expired.",
                    [this, number] { return number(storage_->CountLiveSessions(clock_->Now())); });
  metrics_.AddCounter("snackstreet_housekeeping_sessions_deleted_total", "Expired sessions deleted.",
                      [this, number] { return number(housekeeping_->swept_sessions()); });
  metrics_.AddCounter("snackstreet_housekeeping_rate_windows_deleted_total", "Old rate limit windows deleted.",
                      [this, number] { return number(housekeeping_->swept_rate_windows()); });
  metrics_.AddCounter("snackstreet_housekeeping_request_ids_deleted_total",
                      "Ids of signed requests deleted once their time left the signature window.",
                      [this, number] { return number(housekeeping_->swept_request_ids()); });
}

GameServer::~GameServer() { Stop(); }

void GameServer::Start() {
  http_->Start();
  if (admin_) admin_->Start();
  housekeeping_->Start();
}

// The destructor calls this too, so it runs again after an explicit Stop. The client listener
// stops before the wait because WaitForWrites requires that no new calls arrive. The admin
// listener goes last, so metrics stay readable while calls drain.
void GameServer::Stop() {
  if (housekeeping_) housekeeping_->Stop();
  if (http_) http_->Stop();
  // Calls still running or committing answer into the stopped front; it must outlive them.
  if (api_) api_->WaitForWrites();
  if (admin_) admin_->Stop();
}

std::string GameServer::metrics_url() const {
  // Empty when no admin listener is configured. Otherwise host and port come from the listener,
  // not from the configured text.
  if (!admin_) return {};
  return "http://" + admin_->host() + ":" + std::to_string(admin_->port());
}

const std::string& GameServer::host() const { return http_->host(); }
std::uint16_t GameServer::port() const { return http_->port(); }

}  // namespace server
