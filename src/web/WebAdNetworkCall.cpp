// The ad network client in the browser: its calls block its own thread, and the page has no
// threads, so none is made. The browser build is served against a game server without an ad
// network address (ad_network.service_url empty): the client is never made and the game runs
// without adverts; were an address configured, every call fails as a network error would.

#include "ads/AdNetworkClient.h"
#include "framework/LogUtils.h"

std::optional<std::string> AdNetworkClient::Call(const std::string& endpoint, const std::string&) {
  LogUtils::LogWarn("AdNetworkClient", "no ad network calls in the browser build:", endpoint);
  return std::nullopt;
}
