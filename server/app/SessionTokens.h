#pragma once
// Session tokens: 32 random bytes from the system's CSPRNG as 64 hex characters. Only their
// hash is stored (server::SessionTokenHash), so a copy of the database opens no session.

#include <optional>
#include <string>
#include <string_view>

namespace server {

class SessionTokens {
 public:
  static std::string NewToken();
  // The token of an "Authorization: Bearer <token>" header, when the header has that form.
  static std::optional<std::string> FromAuthorization(std::string_view header);
};

}  // namespace server
