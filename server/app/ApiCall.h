#pragma once
// What an endpoint knows about the request it serves, beyond its message.

#include <cstdint>
#include <optional>
#include <string>

#include "app/ServerConfig.h"
#include "storage/StorageTypes.h"

namespace server {

struct ApiCall {
  const AppSettings* app = nullptr;
  std::int64_t now = 0;
  std::int64_t day = 0;                      // server day of `now`
  std::optional<std::string> bearer;         // the session token presented, if any
  std::optional<std::string> request_id;     // the idempotency key, if any
  std::optional<Account> account;            // the caller, once authenticated
};

}  // namespace server
