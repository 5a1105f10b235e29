/*
 * Puts the advert service behind an HTTP server bound to the listen address from the settings. The
 * constructor parses that address and wires the two together, Start brings up the service before
 * the HTTP side, and Stop, which the destructor also runs, goes in reverse.
 */
#include "adnet/AdNetworkServer.h"

#include <charconv>

namespace adnet {

namespace {

server::HttpServerOptions OptionsOf(const std::string& listen) {
  server::HttpServerOptions options;
  const auto colon = listen.rfind(':');
  unsigned port = 0;
  if (colon != std::string::npos) {
    const char* begin = listen.data() + colon + 1;
    const char* end = listen.data() + listen.size();
    auto [ptr, ec] = std::from_chars(begin, end, port);
    // An empty, non-numeric or overflowing port becomes 65536, so the one range check below
    // rejects it: "host:" and "host:80x" throw, "host:80" passes.
    if (ec != std::errc() || ptr != end) port = 65536;
  }
  if (colon == std::string::npos || colon == 0 || port > 65535)
    throw AdNetworkSettingsError("listen address must be HOST:PORT");
  options.host = listen.substr(0, colon);
  options.port = static_cast<std::uint16_t>(port);
  options.threads = 2;
  options.body_limit_bytes = 8 * 1024;
  options.drain_timeout = std::chrono::seconds(2);
  return options;
}

}  // namespace

AdNetworkServer::AdNetworkServer(AdNetworkSettings settings, std::shared_ptr<const server::Clock> clock) {
  auto options = OptionsOf(settings.listen);
  host_ = options.host;
  service_ = std::make_unique<AdNetworkService>(std::move(settings), std::move(clock));
  http_ = std::make_unique<server::HttpServer>(std::move(options), *service_);
}

AdNetworkServer::~AdNetworkServer() { Stop(); }

void AdNetworkServer::Start() {
  // The callback sender must run before the first request can grant a view.
  service_->Start();
  http_->Start();
}

void AdNetworkServer::Stop() {
  if (http_) http_->Stop();
  if (service_) service_->Stop();
}

std::string AdNetworkServer::BaseUrl() const { return "http://" + host_ + ":" + std::to_string(port()); }

}  // namespace adnet
