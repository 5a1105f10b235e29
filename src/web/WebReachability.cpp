/*
 * Asks the page afresh at each probe and keeps no state.
 */
#include "web/WebReachability.h"

#include <emscripten.h>

// A missing navigator or onLine value counts as online, as a host other than a browser may lack
// them.
EM_JS(int, snack_online, (), {
  return (typeof navigator === "undefined" || navigator.onLine === undefined || navigator.onLine) ? 1 : 0;
});

NetworkReachability WebReachability::Probe() {
  return snack_online() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::shared_ptr<INetworkReachability> INetworkReachability::ForThisPlatform(std::function<std::string()>) {
  return std::make_shared<WebReachability>();
}
