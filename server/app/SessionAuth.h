#pragma once
// Ties a request to its account: the bearer token must name a live session of the request's
// application, and that session's account must be the `user_id` the body speaks for.

#include <cstdint>

#include "app/ApiCall.h"
#include "app/ApiResult.h"
#include "storage/Storage.h"

namespace server {

class SessionAuth {
 public:
  explicit SessionAuth(Storage& storage) : storage_(storage) {}

  // The caller's account id, without reading the account: enough for records and check-ins.
  // With `allowUnsetUser` a body whose user_id is 0 speaks for the token's account (the bind
  // request sends 0).
  ApiResult<std::int64_t> CallerId(const ApiCall& call, std::int64_t userId, bool allowUnsetUser = false);
  // The caller's account, also stored in `call.account`.
  ApiResult<Account> Authenticate(ApiCall& call, std::int64_t userId, bool allowUnsetUser = false);

 private:
  Storage& storage_;
};

}  // namespace server
