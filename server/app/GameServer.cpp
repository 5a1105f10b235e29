#include "app/GameServer.h"

#include <charconv>

#include "app/CurlWeChatVerifier.h"

namespace server {

namespace {

HttpServerOptions OptionsOf(const ServerConfig& config) {
  HttpServerOptions options;
  auto colon = config.listen.rfind(':');
  if (colon == std::string::npos) throw ConfigError("listen address must be HOST:PORT");
  options.host = config.listen.substr(0, colon);
  unsigned port = 0;
  const char* begin = config.listen.data() + colon + 1;
  const char* end = config.listen.data() + config.listen.size();
  auto [ptr, ec] = std::from_chars(begin, end, port);
  if (ec != std::errc() || ptr != end || port > 65535 || options.host.empty()) {
    throw ConfigError("listen address must be HOST:PORT");
  }
  options.port = static_cast<std::uint16_t>(port);
  options.threads = config.http.threads;
  options.body_limit_bytes = config.http.body_limit_bytes;
  options.header_limit_bytes = config.http.header_limit_bytes;
  options.idle_timeout = std::chrono::seconds(config.http.idle_timeout_seconds);
  options.request_timeout = std::chrono::seconds(config.http.request_timeout_seconds);
  options.drain_timeout = std::chrono::seconds(config.http.drain_timeout_seconds);
  return options;
}

}  // namespace

GameServer::GameServer(ServerConfig config, std::shared_ptr<const Clock> clock, std::shared_ptr<WeChatVerifier> wechat)
    : config_(std::move(config)), clock_(std::move(clock)), wechat_(std::move(wechat)) {
  if (!clock_) clock_ = std::make_shared<SystemClock>();
  if (!wechat_) wechat_ = std::make_shared<CurlWeChatVerifier>(config_.wechat_api_host, config_.wechat_app_id,
                                                                config_.wechat_app_secret, config_.wechat_timeout_ms);
  storage_ = OpenStorage(config_.database);
  api_ = std::make_unique<GameApi>(config_, *storage_, *wechat_, *clock_);
  http_ = std::make_unique<HttpServer>(OptionsOf(config_), *api_);
}

GameServer::~GameServer() { Stop(); }

void GameServer::Start() { http_->Start(); }

void GameServer::Stop() {
  if (http_) http_->Stop();
  // Saves still committing answer into the stopped front; it must outlive them.
  if (api_) api_->WaitForWrites();
}

const std::string& GameServer::host() const { return http_->host(); }
std::uint16_t GameServer::port() const { return http_->port(); }

}  // namespace server
