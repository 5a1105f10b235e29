#pragma once
// Per-request additions to the fixed headers: the session's bearer token with the key its
// requests are signed with and, for money operations, the idempotency key.

#include <optional>
#include <string>

struct RequestOptions {
  std::optional<std::string> bearerToken;
  std::optional<std::string> requestId;
  std::optional<std::string> signKey;
};
