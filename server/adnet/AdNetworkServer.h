#pragma once
// The ad network's service behind its own HTTP front, on the settings' listen address.

#include <cstdint>
#include <memory>
#include <string>

#include "adnet/AdNetworkService.h"
#include "http/HttpServer.h"

namespace adnet {

class AdNetworkServer {
 public:
  AdNetworkServer(AdNetworkSettings settings, std::shared_ptr<const server::Clock> clock);
  ~AdNetworkServer();
  AdNetworkServer(const AdNetworkServer&) = delete;
  AdNetworkServer& operator=(const AdNetworkServer&) = delete;

  // Binds and serves; throws AdNetworkSettingsError for a bad listen address and
  // boost::system::system_error when it is taken.
  void Start();
  void Stop();

  std::uint16_t port() const { return http_ ? http_->port() : 0; }
  // "http://HOST:PORT" of the running service.
  std::string BaseUrl() const;
  AdNetworkService& service() { return *service_; }

 private:
  std::unique_ptr<AdNetworkService> service_;
  std::unique_ptr<server::HttpServer> http_;
  std::string host_;
};

}  // namespace adnet
