#pragma once
// The ad network's server-to-server reward callback: a GET on the configured path whose
// query is signed with the shared secret (adnet::AdCallbackSignature). A callback is
// accepted only with a valid signature, a send time within the freshness window of this
// server's clock, and a known user; its impression is then stored once. Answers:
//   200 "ok"                        stored, or the same impression again (nothing changes)
//   403 "bad_signature"             nothing stored
//   400 "malformed" / "stale" / "unknown_user"
//   503 "unavailable"               the store failed; the network sends it again
// The network retries anything but 200, so every refusal is final only for a bad callback.

#include <string>

#include "app/AdRewardSettings.h"
#include "app/Clock.h"
#include "http/HttpHandler.h"
#include "storage/Storage.h"

namespace server {

class AdRewardCallback {
 public:
  AdRewardCallback(const AdRewardSettings& settings, Storage& storage, const Clock& clock)
      : settings_(settings), storage_(storage), clock_(clock) {}

  // True for a request on the callback path (any method: a wrong one is refused here).
  bool Matches(const HttpRequest& request) const;
  HttpResponse Handle(const HttpRequest& request);

  // The view id of a load's custom data: what follows the first "_" (all of it without one).
  static std::string ViewIdOf(const std::string& customData);

 private:
  const AdRewardSettings& settings_;
  Storage& storage_;
  const Clock& clock_;
};

}  // namespace server
