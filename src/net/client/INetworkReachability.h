#pragma once
// How the device reaches the network, as the network watcher asks it.

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class INetworkReachability {
 public:
  virtual ~INetworkReachability() = default;
  virtual NetworkReachability Probe() = 0;
};
