#pragma once
// What an endpoint knows about the request it serves, beyond its message.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ServerConfig.h"
#include "storage/Storage.h"

namespace server {

struct ApiCall {
  const AppSettings* app = nullptr;
  std::int64_t now = 0;
  std::int64_t day = 0;                      // server day of `now`
  std::optional<std::string> bearer;         // the session token presented, if any
  std::optional<std::string> request_id;     // the idempotency key, if any
  std::optional<Account> account;            // the caller, once authenticated
  std::optional<SessionRecord> session;      // the bearer's live session, once its signature is checked
  std::string peer_address;                  // the client's address as the HTTP front saw it
  // Set by a caller that answers after a commit without blocking its thread. An endpoint whose
  // only remaining step is one durable write then leaves it in `deferred_write` instead of
  // running it; its answer is sent once `done` reports the commit.
  bool may_defer_write = false;
  std::function<void(Storage::WriteDone done)> deferred_write;
  // The id of a signed request, for an endpoint that remembers it in its own write (the record
  // save); that write then fails with RequestIdUsed for an id the session used already.
  std::optional<RequestIdUse> request_id_use;
};

}  // namespace server
