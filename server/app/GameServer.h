#pragma once
// A running game server: settings, store, WeChat check, the API and its HTTP front.
// snackstreet-server runs one; the integration tests start one in-process.

#include <memory>
#include <string>

#include "app/Clock.h"
#include "app/GameApi.h"
#include "app/ServerConfig.h"
#include "app/WeChatVerifier.h"
#include "http/HttpServer.h"
#include "storage/Storage.h"

namespace server {

class GameServer {
 public:
  // Opens the store named by `config.database`; `clock` and `wechat` default to the real ones.
  explicit GameServer(ServerConfig config, std::shared_ptr<const Clock> clock = nullptr,
                      std::shared_ptr<WeChatVerifier> wechat = nullptr);
  ~GameServer();

  // Binds `config.listen` ("HOST:PORT"; port 0 picks a free one) and starts serving.
  void Start();
  // Drains requests in flight and stops.
  void Stop();

  const std::string& host() const;
  std::uint16_t port() const;
  Storage& storage() { return *storage_; }
  const ServerConfig& config() const { return config_; }

 private:
  ServerConfig config_;
  std::shared_ptr<const Clock> clock_;
  std::shared_ptr<WeChatVerifier> wechat_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<GameApi> api_;
  std::unique_ptr<HttpServer> http_;
};

}  // namespace server
