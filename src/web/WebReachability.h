#pragma once
// Reachability in the browser: what navigator.onLine says (the page cannot tell carrier data
// from a local network, so online counts as the local network).

#include "net/client/INetworkReachability.h"

class WebReachability final : public INetworkReachability {
 public:
  NetworkReachability Probe() override;
};
