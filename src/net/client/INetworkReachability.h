#pragma once
// How the device reaches the network, as the network watcher asks it.

#include <functional>
#include <memory>
#include <string>

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class INetworkReachability {
 public:
  virtual ~INetworkReachability() = default;
  virtual NetworkReachability Probe() = 0;

  // The probe of the platform the game runs on (DesktopReachability; the browser's in
  // src/web). `apiBaseUrl` is asked at every probe: the server's address may come later.
  static std::shared_ptr<INetworkReachability> ForThisPlatform(std::function<std::string()> apiBaseUrl);
};
