#pragma once
// Per-account and per-device limits of logins, claims and withdrawals, counted in fixed
// windows in the store so that every server process shares them.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/ServerConfig.h"
#include "storage/Storage.h"

namespace server {

class RateLimiter {
 public:
  explicit RateLimiter(Storage& storage) : storage_(storage) {}

  // Counts one hit for the account (when non-zero), the device and the client address (when
  // non-empty); false when any is over its limit.
  bool Allow(const RateLimit& limit, std::string_view kind, std::int64_t accountId, std::string_view deviceId,
             std::int64_t now, std::string_view address = {});

 private:
  Storage& storage_;
};

}  // namespace server
