#pragma once
// Reachability on the desktop host: a network interface other than loopback that is up and
// has an address counts as the local network. A game served by the embedded server on the
// loopback address is always reachable.

#include <functional>
#include <string>

#include "net/client/INetworkReachability.h"

class DesktopReachability final : public INetworkReachability {
 public:
  // `apiBaseUrl` is asked at every probe (the embedded server may start later).
  explicit DesktopReachability(std::function<std::string()> apiBaseUrl) : mApiBaseUrl(std::move(apiBaseUrl)) {}
  NetworkReachability Probe() override;

  static bool IsLoopbackUrl(const std::string& url);

 private:
  std::function<std::string()> mApiBaseUrl;
};
