/*
 * Answers a probe from two sources: first the current API address, which needs no network when it
 * is on loopback, then the host's interface list. The scan stops at the first usable IPv4 or IPv6
 * address and sends no traffic.
 */
#include "net/client/DesktopReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

bool DesktopReachability::IsLoopbackUrl(const std::string& url) {
  for (const char* prefix : {"http://127.", "http://localhost:", "http://localhost/", "http://[::1]"}) {
    if (url.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

NetworkReachability DesktopReachability::Probe() {
  if (mApiBaseUrl && IsLoopbackUrl(mApiBaseUrl())) return NetworkReachability::ReachableViaLocalAreaNetwork;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool reachable = false;
  for (ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
    // ifa_addr can be null for an interface without an address, so it is tested before sa_family
    // is read below.
    if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP) ||
        !(entry->ifa_flags & IFF_RUNNING)) {
      continue;
    }
    const int family = entry->ifa_addr->sa_family;
    reachable = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::shared_ptr<INetworkReachability> INetworkReachability::ForThisPlatform(std::function<std::string()> apiBaseUrl) {
  return std::make_shared<DesktopReachability>(std::move(apiBaseUrl));
}
