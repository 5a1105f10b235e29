/*
 * Makes session tokens and takes them out of an Authorization header, refusing malformed ones
 * before they get further.
 */
#include "app/SessionTokens.h"

#include <stdexcept>

#include <openssl/rand.h>

#include "base/HexText.h"

namespace server {

std::string SessionTokens::NewToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no randomness for a session token");
  return base::HexText(bytes);
}

std::optional<std::string> SessionTokens::FromAuthorization(std::string_view header) {
  constexpr std::string_view kPrefix = "Bearer ";
  // The scheme is matched case-sensitively, and `<=` also turns away a header with nothing after
  // the space.
  if (header.size() <= kPrefix.size() || header.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::string_view token = header.substr(kPrefix.size());
  if (token.size() != 64) return std::nullopt;
  // Upper-case hex digits are refused too.
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  return std::string(token);
}

}  // namespace server
