#pragma once
// A running game server: settings, store, WeChat check, the API and its HTTP front, the admin
// listener with /metrics and the housekeeping schedule. snackstreet-server runs one; the
// integration tests start one in-process.

#include <memory>
#include <string>

#include "app/Clock.h"
#include "app/GameApi.h"
#include "app/Housekeeping.h"
#include "app/ServerConfig.h"
#include "app/WeChatVerifier.h"
#include "http/HttpServer.h"
#include "http/Metrics.h"
#include "http/MetricsHandler.h"
#include "storage/Storage.h"

namespace server {

class GameServer {
 public:
  // Opens the store named by `config.database`; `clock` and `wechat` default to the real ones.
  explicit GameServer(ServerConfig config, std::shared_ptr<const Clock> clock = nullptr,
                      std::shared_ptr<WeChatVerifier> wechat = nullptr);
  ~GameServer();

  // Binds `config.listen` ("HOST:PORT"; port 0 picks a free one) and `config.admin.listen`
  // (unless empty) and starts serving and sweeping.
  void Start();
  // Drains requests in flight and stops.
  void Stop();

  const std::string& host() const;
  std::uint16_t port() const;
  // The admin listener's address ("http://HOST:PORT"), empty without one.
  std::string metrics_url() const;
  Storage& storage() { return *storage_; }
  const ServerConfig& config() const { return config_; }
  Metrics& metrics() { return metrics_; }
  Housekeeping& housekeeping() { return *housekeeping_; }
  HttpServer& http() { return *http_; }

 private:
  void AddStoreMetrics();

  ServerConfig config_;
  std::shared_ptr<const Clock> clock_;
  std::shared_ptr<WeChatVerifier> wechat_;
  Metrics metrics_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<GameApi> api_;
  std::unique_ptr<HttpServer> http_;
  std::unique_ptr<MetricsHandler> metrics_handler_;
  std::unique_ptr<HttpServer> admin_;
  std::unique_ptr<Housekeeping> housekeeping_;
};

}  // namespace server
